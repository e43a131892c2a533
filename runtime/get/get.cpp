// __GET: a new edit field at the cursor, bound by name to its variable.
//
// The runtime has no code blocks, so the field is always reached by its
// name: a field of the current work area of that name when there is one,
// else the memory variable. Pictures, validations and pre-conditions are
// not part of this edit system: passing one is refused with an argument
// error rather than silently ignored.
#include "get/get.hpp"

#include "dbf/workarea.hpp"
#include "get/get_field.hpp"
#include "term/output.hpp"
#include "term/terminal.hpp"
#include "vm/error.hpp"
#include "vm/vm.hpp"

namespace rt {

Value GET(const Value& block, std::string_view var_name, const Value& picture, const Value& valid,
          const Value& when, CallSite at) {
    Vm& vm = Vm::current();
    Terminal& term = Terminal::current();
    vm.enter(at);
    Vm::FrameGuard frame("__GET", 5);
    if (!block.is_nil() || !picture.is_nil() || !valid.is_nil() || !when.is_nil()) {
        raise(Error::base(errcode::base::GetArgument, "__GET").allow_default());
        return Value();
    }
    const std::string name = symbol_name(var_name);
    const get::Binding binding = FIELDPOS(name) > 0 ? get::Binding::Field : get::Binding::Memvar;
    // The colours are the ones in force when the field is made; with the
    // intensity setting off the field shows in the standard colour only.
    const ColorSetting& colors = term.colors();
    const bool intensity = vm.settings().on(set::Intensity);
    const Attr unselected = intensity ? colors.unselected() : colors.standard();
    const Attr enhanced = intensity ? colors.enhanced() : colors.standard();
    return Value(ObjectRef(std::make_shared<get::GetField>(vm, term, name, binding, ROW(), COL(),
                                                           unselected, enhanced)));
}

} // namespace rt
