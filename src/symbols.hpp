// The names the program's routines share with the runtime's symbol table:
// its routines, and the private and public variables they create and read.
#pragma once

#include <string_view>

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

} // namespace varneli
