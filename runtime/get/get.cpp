// __GET: a new edit field at the cursor, bound by name to its variable.
//
// The runtime has no code blocks, so the field is always reached by its
// name: a field of the current work area of that name when there is one,
// else the memory variable. Pictures, validations and pre-conditions are
// not part of this edit system: passing one is refused with an argument
// error rather than silently ignored.
#include "get/get.hpp"

#include "get/get_field.hpp"
#include "run/run_context.hpp"
#include "term/terminal.hpp"
#include "vm/error.hpp"
#include "vm/vm.hpp"

namespace rt {

Value GET(const Value& block, std::string_view var_name, const Value& picture, const Value& valid,
          const Value& when, CallSite at) {
    const RunContext run = RunContext::current();
    Vm& vm = run.vm;
    vm.enter(at);
    Vm::FrameGuard frame(vm, "__GET", 5);
    if (!block.is_nil() || !picture.is_nil() || !valid.is_nil() || !when.is_nil()) {
        raise(Error::base(errcode::base::GetArgument, "__GET").allow_default());
        return Value();
    }
    const std::string name = symbol_name(var_name);
    const dbf::Table* table = run.db.table();
    const get::Binding binding =
        table && table->field_index(name) >= 0 ? get::Binding::Field : get::Binding::Memvar;
    // The colours are the ones in force when the field is made; with the
    // intensity setting off the field shows in the standard colour only.
    const ColorSetting& colors = run.term.colors();
    const bool intensity = vm.settings().on(set::Intensity);
    const Attr unselected = intensity ? colors.unselected() : colors.standard();
    const Attr enhanced = intensity ? colors.enhanced() : colors.standard();
    const Screen& screen = run.term.screen();
    return Value(ObjectRef(std::make_shared<get::GetField>(
        run, name, binding, screen.cursor_row(), screen.cursor_col(), unselected, enhanced)));
}

} // namespace rt
