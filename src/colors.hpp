// The program's colour strings, each given to SETCOLOR or to one DEVOUT.
#pragma once

#include <string_view>

namespace varneli::color {

inline constexpr std::string_view Browse = "00/07,15/4,,,2/15";
inline constexpr std::string_view Callback = "0/7,15/3,,,15/2";
inline constexpr std::string_view Title = "0/7";
inline constexpr std::string_view Bar = "15/1";
inline constexpr std::string_view Status = "0/07";

} // namespace varneli::color
