// F_VOR: the browse callback. Writes the mode, column and field on the
// status line and decides on the last key alone: ENTER edits the cell, ESC
// ends the browse, anything else goes on.
#include "routines.hpp"

#include "cell_edit.hpp"
#include "names.hpp"
#include "term/output.hpp"
#include "text/strings.hpp"

namespace varneli {

namespace {
rt::Number number_arg(const rt::Args& args, std::size_t i) {
    return i < args.size() && args[i].is_number() ? args[i].number() : rt::Number::integer(0);
}
} // namespace

rt::Value F_VOR(const rt::Args& args) {
    rt::Vm& vm = rt::Vm::current();
    rt::Number mode = number_arg(args, 0);
    rt::Number column = number_arg(args, 1);

    at();
    rt::SETCOLOR(color::Callback);
    at();
    rt::Value fields = vm.read_name(var::Fields);
    rt::Value field_name;
    auto index = column.as_integer();
    if (fields.is_array() && index >= 1 && index <= static_cast<std::int64_t>(fields.array()->size()))
        field_name = (*fields.array())[static_cast<std::size_t>(index - 1)];
    vm.private_create(var::FieldName, field_name);
    at();
    std::string name = field_name.is_string() ? field_name.string() : std::string();
    status("Mod_1: " + rt::HB_NTOS(mode) + " Mod_2: " + rt::HB_NTOS(column) + " Campo: " + name);
    at();
    if (rt::LASTKEY() == keycode::Enter) {
        edit_cell(column);
        at();
        return rt::Value::of(2);
    }
    at();
    return rt::Value::of(rt::LASTKEY() == keycode::Esc ? 0 : 1);
}

} // namespace varneli
