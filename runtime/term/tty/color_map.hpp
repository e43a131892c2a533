// How a runtime attribute (foreground + 16 x background, the console's
// colour numbers) is shown on a terminal of a given colour depth. Pure: it
// knows the terminal's colour numbers, not the terminal library.
//
// Invariants: on a terminal of 16 or more colours every attribute keeps its
// two colours exactly; on an 8-colour terminal a bright foreground becomes
// bold, a bright background its dark form, and a foreground that would then
// match its background is replaced by black or white so the text stays
// readable; without colours only bold and reverse remain.
#pragma once

#include "term/color.hpp"

namespace rt::tty {

enum class Palette { Mono, Eight, Sixteen };

struct DeviceColors {
    int fg = 7; // the terminal's colour number (ANSI order), or -1 without colours
    int bg = 0;
    bool bold = false;
    bool reverse = false;
    bool operator==(const DeviceColors&) const = default;
};

// The ANSI colour number of a console colour 0-15 (blue and red, cyan and
// brown swap places; bright colours are 8 higher in both).
int ansi_of(int console_color);

DeviceColors device_colors(Attr attr, Palette palette);

} // namespace rt::tty
