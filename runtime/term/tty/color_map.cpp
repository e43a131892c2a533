// The console's colour order is blue-green-red (CGA); the terminal's is
// red-green-blue (ANSI), hence the table.
#include "term/tty/color_map.hpp"

namespace rt::tty {

namespace {

constexpr int kAnsiBlack = 0, kAnsiWhite = 7;

// Whether black text reads better than white on this dark-form background:
// the light ones (light grey, brown/yellow, cyan, green).
bool is_light_background(int console_color) {
    switch (console_color & 7) {
    case 7:
    case 6:
    case 3:
    case 2: return true;
    default: return false;
    }
}

} // namespace

int ansi_of(int console_color) {
    static constexpr int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return table[console_color & 7] + (console_color & 8);
}

DeviceColors device_colors(Attr attr, Palette palette) {
    const int fg = fg_of(attr), bg = bg_of(attr);
    DeviceColors out;
    switch (palette) {
    case Palette::Sixteen:
        out.fg = ansi_of(fg);
        out.bg = ansi_of(bg);
        break;
    case Palette::Eight:
        out.fg = ansi_of(fg & 7);
        out.bg = ansi_of(bg & 7);
        out.bold = (fg & 8) != 0;
        // Dark grey on black, white on light grey and the like would vanish
        // once the bright half is gone (bold does not brighten everywhere).
        if (out.fg == out.bg) {
            out.fg = is_light_background(bg) ? kAnsiBlack : kAnsiWhite;
            out.bold = out.fg == kAnsiWhite;
        }
        break;
    case Palette::Mono:
        out.fg = out.bg = -1;
        out.bold = (fg & 8) != 0;
        // Light backgrounds (the bars, the grid) become reverse video, so a
        // bright-on-dark highlight still stands apart from them.
        out.reverse = is_light_background(bg);
        break;
    }
    return out;
}

} // namespace rt::tty
