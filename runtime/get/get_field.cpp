// The edit field object: its variable, its display, its focus.
#include "get/get_field.hpp"

#include "term/output.hpp"
#include "term/terminal.hpp"
#include "vm/error.hpp"
#include "vm/vm.hpp"

#include <algorithm>
#include <string_view>

namespace rt::get {

GetField::GetField(const RunContext& run, std::string name, Binding binding, int row, int col,
                   Attr unselected, Attr enhanced)
    : vm_(run.vm), term_(run.term), db_(run.db), name_(std::move(name)), binding_(binding),
      row_(row), col_(col), unselected_(unselected), enhanced_(enhanced) {}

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
        if (auto v = db_.read_field(name_)) return *v;
    // A memory variable is read as such even if a field of that name has
    // come into view since the field was made; a missing one is the Vm's
    // "Variable does not exist".
    if (binding_ == Binding::Memvar)
        if (Value* m = vm_.memvar(name_)) return *m;
    return vm_.read_name(name_, CallSite::none());
}

void GetField::var_put(const Value& v) const {
    if (binding_ == Binding::Field)
        db_.write_field(name_, v);
    else
        vm_.assign(name_, v);
}

void GetField::display() {
    if (buffer_) {
        const std::string& text = buffer_->text();
        const std::size_t window = std::min(room(), text.size());
        const std::size_t cursor = buffer_->cursor();
        if (window == 0)
            shown_from_ = 0;
        else if (cursor < shown_from_)
            shown_from_ = cursor;
        else if (cursor >= shown_from_ + window)
            shown_from_ = cursor + 1 - window;
        shown_from_ = std::min(shown_from_, text.size() - window);
        show(text, shown_from_, enhanced_, buffer_->form().code_page);
        return;
    }
    shown_from_ = 0;
    const Value v = var_get();
    auto f = form_of(v, vm_.settings().date_format(), vm_.settings().number(set::Decimals));
    if (f) show(text_of(v, *f), 0, unselected_, f->code_page);
}

std::size_t GetField::room() const {
    // Columns from the field to the screen's edge; none when it starts
    // beyond it. A field starting left of the screen is cut there, as any
    // write is.
    const int cols = term_.screen().cols();
    return col_ >= cols ? 0 : static_cast<std::size_t>(cols - col_);
}

void GetField::show(std::string_view text, std::size_t from, Attr attr, CodePage cp) {
    Screen& s = term_.screen();
    const std::size_t window = std::min(room(), text.size());
    if (!under_kept_) {
        for (std::size_t i = 0; i < window; ++i) {
            const int c = col_ + static_cast<int>(i);
            const bool on_screen = row_ >= 0 && row_ < s.rows() && c >= 0;
            under_.push_back(on_screen ? s.at(row_, c) : Cell{}); // put() passes over the others
        }
        under_kept_ = true;
    }
    if (text.size() > window) cut_ = true;
    s.write(row_, col_, text.substr(from, window), attr, cp);
}

void GetField::give_back_if_cut() {
    if (!cut_) return;
    Screen& s = term_.screen();
    for (std::size_t i = 0; i < under_.size(); ++i)
        s.put(row_, col_ + static_cast<int>(i), under_[i]);
}

bool GetField::focus(const EditOptions& options) {
    for (;;) {
        const Value v = var_get();
        buffer_ = EditBuffer::start(v, vm_.settings().date_format(), options);
        shown_from_ = 0;
        if (buffer_) return true;
        // A value of a type that has no edit field (NIL, an array, an object).
        if (raise(Error::base(errcode::base::GetArgument, name_).allow_retry().allow_default()) ==
            Recovery::Default)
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
    term_.screen().set_cursor(
        row_, col_ + static_cast<int>(buffer_ ? buffer_->cursor() - shown_from_ : 0));
}

} // namespace rt::get
