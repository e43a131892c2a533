// The program's own texts: the title, the key hint and the table it opens.
#pragma once

#include <string_view>

namespace varneli::text {

inline constexpr std::string_view Title = "Varneli altera coluna - Marcos Varneli (11) 5584-2270";
inline constexpr std::string_view KeyHint = "<ENTER>altera   <ESC>sair";
inline constexpr std::string_view TableName = "ITENS";

} // namespace varneli::text
