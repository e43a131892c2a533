// The names the program's routines share: routine and private-variable
// names as the symbol table has them, the colour strings, the texts and the
// key codes the routines decide on.
#pragma once

#include <string_view>

#include "term/keys.hpp"
#include "vm/vm.hpp"

namespace varneli {

namespace routine {
inline constexpr std::string_view Main = "MAIN";
inline constexpr std::string_view Callback = "F_VOR";
inline constexpr std::string_view StatusLine = "F_VOR_MSG";
// The browse finds the callback from this text.
inline constexpr std::string_view CallbackText = "f_vor";
} // namespace routine

namespace var {
inline constexpr std::string_view HeadingSeparator = "DB_SEPCAMPO";
inline constexpr std::string_view ColumnSeparator = "DB_SEPCOL";
inline constexpr std::string_view FootingSeparator = "DB_SEPBAIXO";
inline constexpr std::string_view Fields = "ACAMPOS";
inline constexpr std::string_view Headings = "ATITULO";
inline constexpr std::string_view Pictures = "APICT";
inline constexpr std::string_view FieldName = "M_CAMPO";
inline constexpr std::string_view EditValue = "M_GET";
inline constexpr std::string_view EditFields = "GETLIST";
} // namespace var

namespace color {
inline constexpr std::string_view Browse = "00/07,15/4,,,2/15";
inline constexpr std::string_view Callback = "0/7,15/3,,,15/2";
inline constexpr std::string_view Title = "0/7";
inline constexpr std::string_view Bar = "15/1";
inline constexpr std::string_view Status = "0/07";
} // namespace color

namespace text {
inline constexpr std::string_view Title = "Varneli altera coluna - Marcos Varneli (11) 5584-2270";
inline constexpr std::string_view KeyHint = "<ENTER>altera   <ESC>sair";
inline constexpr std::string_view TableName = "ITENS";
} // namespace text

namespace keycode {
inline constexpr int Enter = rt::key::Enter;
inline constexpr int Esc = rt::key::Esc;
inline constexpr int CtrlPgDn = rt::key::CtrlPgDn;
} // namespace keycode

// Marks the running routine's current position for the call trace: the
// line of the call. (The builtin, not std::source_location, so that Clang
// builds against GCC's standard library too.)
inline void at(int line = __builtin_LINE()) { rt::Vm::current().top().line = line; }

// Registers MAIN, F_VOR and F_VOR_MSG with the runtime.
void register_routines(rt::Vm& vm);

} // namespace varneli
