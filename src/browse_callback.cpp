// F_VOR: the browse callback. Writes the mode, column and field on the
// status line and decides on the last key alone: ENTER edits the cell, ESC
// ends the browse, anything else goes on.
//
// The cell edit is F_VOR's own work and stands in this file, so that the
// line the call trace shows for F_VOR is a line of this file. Its edit field
// is bound by name to the private variable M_GET; the value reaches the
// table only when the edit did not end with ESC and the operator changed
// something. An accept of an untouched field writes nothing: the field's
// bytes may be legal on disk but not in the form the value would be written
// back in (a date that does not exist, leading zeros, a code with a letter,
// a third decimal, a number wider than its field), and writing the decoded
// value back would destroy them or raise an error for a value nobody typed.
// Afterwards the keyboard is emptied and LASTKEY() made 0, because the
// browse calls the callback once more after its redraw and the callback
// decides on the last key alone.
#include "routines.hpp"

#include "colors.hpp"
#include "dbf/workarea.hpp"
#include "get/get.hpp"
#include "status_line.hpp"
#include "symbols.hpp"
#include "term/keyboard.hpp"
#include "term/keys.hpp"
#include "term/output.hpp"
#include "text/strings.hpp"
#include "vm/array_functions.hpp"

namespace varneli {

namespace {

rt::Number number_arg(const rt::Args& args, std::size_t i) {
    return i < args.size() && args[i].is_number() ? args[i].number() : rt::Number::integer(0);
}

// Edits the field named by M_CAMPO on the current record. `column` is the
// callback's column position, for the edit notice.
void edit_cell(rt::Vm& vm, const rt::Number& column) {
    rt::Value field = vm.read_name(var::FieldName);
    std::string field_name = field.is_string() ? field.string() : std::string();
    status("Alterando campo " + field_name + " da coluna " + rt::HB_NTOS(column));
    vm.private_create(var::EditValue, vm.read_name(field_name));
    rt::SETPOS(rt::ROW(), rt::COL());
    rt::AADD(vm.read_name(var::EditFields),
             rt::GET(rt::Value(), var::EditValue, rt::Value(), rt::Value(), rt::Value()));
    rt::send(rt::ATAIL(vm.read_name(var::EditFields)), "DISPLAY");
    const bool typed = rt::READMODAL(vm.read_name(var::EditFields));
    vm.assign(var::EditFields, rt::Value::make_array());
    if (rt::LASTKEY() != rt::key::Esc && typed)
        rt::field_put(field_name, vm.read_name(var::EditValue));
    rt::KEYBOARD(std::string(1, '\0'));
    rt::INKEY();
}

} // namespace

rt::Value F_VOR(const rt::Args& args) {
    rt::Vm& vm = rt::Vm::current();
    rt::Number mode = number_arg(args, 0);
    rt::Number column = number_arg(args, 1);

    rt::SETCOLOR(color::Callback);
    rt::Value fields = vm.read_name(var::Fields);
    rt::Value field_name;
    auto index = column.as_integer();
    if (fields.is_array() && index >= 1 &&
        index <= static_cast<std::int64_t>(fields.array()->size()))
        field_name = (*fields.array())[static_cast<std::size_t>(index - 1)];
    vm.private_create(var::FieldName, field_name);
    std::string name = field_name.is_string() ? field_name.string() : std::string();
    status("Mod_1: " + rt::HB_NTOS(mode) + " Mod_2: " + rt::HB_NTOS(column) + " Campo: " + name);
    if (rt::LASTKEY() == rt::key::Enter) {
        edit_cell(vm, column);
        return rt::Value::of(2);
    }
    return rt::Value::of(rt::LASTKEY() == rt::key::Esc ? 0 : 1);
}

} // namespace varneli
