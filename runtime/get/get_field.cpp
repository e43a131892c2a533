// The edit field object: its variable, its display, its focus.
#include "get/get_field.hpp"

#include "dbf/workarea.hpp"
#include "term/output.hpp"
#include "term/terminal.hpp"
#include "vm/error.hpp"
#include "vm/vm.hpp"

namespace rt::get {

GetField::GetField(Vm& vm, Terminal& term, std::string name, Binding binding, int row, int col,
                   Attr unselected, Attr enhanced)
    : vm_(vm), term_(term), name_(std::move(name)), binding_(binding), row_(row), col_(col), unselected_(unselected),
      enhanced_(enhanced) {}

Value GetField::send(std::string_view message, const std::vector<Value>&) {
    if (message == "DISPLAY") {
        display();
        return Value(ObjectRef(shared_from_this()));
    }
    raise(Error::base(errcode::base::NoMethod, std::string(message)).allow_default());
    return Value();
}

Value GetField::var_get() const {
    // The field's own reads and writes are the runtime's: they leave the
    // position of the routine that sent DISPLAY as it was.
    if (binding_ == Binding::Field)
        if (auto v = field_get(name_)) return *v;
    // A memory variable is read as such even if a field of that name has
    // come into view since the field was made; a missing one is the Vm's
    // "Variable does not exist".
    if (binding_ == Binding::Memvar)
        if (Value* m = vm_.memvar(name_)) return *m;
    return vm_.read_name(name_, CallSite::none());
}

void GetField::var_put(const Value& v) const {
    if (binding_ == Binding::Field) field_put(name_, v, CallSite::none());
    else vm_.assign(name_, v);
}

void GetField::display() const {
    Screen& s = term_.screen();
    if (buffer_) {
        s.write(row_, col_, buffer_->text(), enhanced_, buffer_->form().code_page);
        return;
    }
    const Value v = var_get();
    auto f = form_of(v, vm_.settings().date_format());
    if (f) s.write(row_, col_, text_of(v, *f), unselected_, f->code_page);
}

bool GetField::focus(const EditOptions& options) {
    for (;;) {
        const Value v = var_get();
        buffer_ = EditBuffer::start(v, vm_.settings().date_format(), options);
        if (buffer_) return true;
        // A value of a type that has no edit field (NIL, an array, an object).
        if (raise(Error::base(errcode::base::GetArgument, name_).allow_retry().allow_default()) == Recovery::Default)
            return false;
    }
}

bool GetField::blur(bool store) {
    if (!buffer_) return false;
    std::optional<Value> v;
    if (store && buffer_->changed()) v = buffer_->value();
    buffer_.reset();
    if (v) var_put(*v);
    return v.has_value();
}

void GetField::place_cursor() const {
    term_.screen().set_cursor(row_, col_ + static_cast<int>(buffer_ ? buffer_->cursor() : 0));
}

} // namespace rt::get
