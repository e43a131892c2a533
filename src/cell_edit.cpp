// The cell edit. The edit field is bound by name to the private variable
// M_GET; the value reaches the table only when the edit did not end with
// ESC and the operator changed something. An accept of an untouched field
// writes nothing: the field's bytes may be legal on disk but not in the
// form the value would be written back in (a date that does not exist,
// leading zeros, a code with a letter, a third decimal, a number wider than
// its field), and writing the decoded value back would destroy them or
// raise an error for a value nobody typed. Afterwards the keyboard is emptied and LASTKEY() made 0, because the
// browse calls the callback once more after its redraw and the callback
// decides on the last key alone.
#include "cell_edit.hpp"

#include "dbf/workarea.hpp"
#include "get/get.hpp"
#include "names.hpp"
#include "routines.hpp"
#include "term/output.hpp"
#include "text/strings.hpp"
#include "vm/array_functions.hpp"

namespace varneli {

void edit_cell(const rt::Number& column) {
    rt::Vm& vm = rt::Vm::current();
    at();
    rt::Value field = vm.read_name(var::FieldName);
    std::string field_name = field.is_string() ? field.string() : std::string();
    status("Alterando campo " + field_name + " da coluna " + rt::HB_NTOS(column));
    at();
    vm.private_create(var::EditValue, vm.read_name(field_name));
    at();
    rt::SETPOS(rt::ROW(), rt::COL());
    at();
    rt::AADD(vm.read_name(var::EditFields), rt::GET(rt::Value(), "m_get", rt::Value(), rt::Value(), rt::Value()));
    rt::send(rt::ATAIL(vm.read_name(var::EditFields)), "DISPLAY");
    at();
    const bool typed = rt::READMODAL(vm.read_name(var::EditFields));
    at();
    vm.assign(var::EditFields, rt::Value::make_array());
    at();
    if (rt::LASTKEY() != keycode::Esc && typed) rt::field_put(field_name, vm.read_name(var::EditValue));
    at();
    rt::KEYBOARD(std::string(1, '\0'));
    rt::INKEY();
}

} // namespace varneli
