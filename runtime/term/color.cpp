// Colour strings: "fg/bg" pairs separated by commas, numbers or letters.
#include "term/color.hpp"
#include "vm/ascii.hpp"

#include <cctype>
#include <string>
#include <vector>

namespace rt {

namespace {

// One side of a pair: a number 0-15, or letters (N B G BG R RB GR W, U, I, X)
// with "+" (bright foreground) and "*" (bright background, blink on a
// console). Returns the colour, and whether any colour was named at all.
struct Side {
    int color = 0;
    bool named = false;
    bool bright = false;
    bool blink = false;
};

// Each letter sets bits of the blue 1, green 2, red 4 number, so order and repeats don't matter:
// "GR" and "RG" both give 6. If the side has digits, they decide the colour and the letters are
// dropped. Other characters, blanks included, are skipped.
Side parse_side(std::string_view s) {
    Side out;
    int letters = 0;
    std::string digits;
    for (char ch : s) {
        const char c = upper_ascii(ch);
        switch (c) {
        case '+': out.bright = true; break;
        case '*': out.blink = true; break;
        case 'B':
            letters |= 1;
            out.named = true;
            break;
        case 'G':
            letters |= 2;
            out.named = true;
            break;
        case 'R':
            letters |= 4;
            out.named = true;
            break;
        case 'W':
            letters |= 7;
            out.named = true;
            break;
        case 'N':
        // These add no bits, so the colour stays black, but the side counts as named: "N" is a
        // colour, not an empty slot.
        case 'U':
        case 'I':
        case 'X': out.named = true; break;
        default:
            if (c >= '0' && c <= '9') digits += c;
            break;
        }
    }
    if (!digits.empty()) {
        // Keeping the last two digits stops std::stoi from overflowing on a long run: "007" is
        // read as 7, and 16 wraps to 0.
        int n = std::stoi(digits.substr(digits.size() > 2 ? digits.size() - 2 : 0));
        out.color = n & 15;
        out.named = true;
    } else {
        out.color = letters;
    }
    return out;
}

const char* letters_of(int c) {
    static const char* names[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};
    return names[c & 7];
}

// Empty parts are kept, so a pair's place in the list remains its slot number; an empty text gives
// one empty part.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = s.find(sep, start);
        parts.push_back(
            s.substr(start, p == std::string_view::npos ? s.size() - start : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return parts;
}

} // namespace

// Without a slash the background is black. "W+/B" gives 15 on 1, the attribute 31.
std::optional<Attr> parse_color_pair(std::string_view pair) {
    auto slash = pair.find('/');
    Side fg = parse_side(pair.substr(0, slash));
    Side bg = slash == std::string_view::npos ? Side{} : parse_side(pair.substr(slash + 1));
    if (!fg.named && !bg.named && !fg.bright && !bg.blink) return std::nullopt;
    int f = fg.color | (fg.bright ? 8 : 0);
    // A "*" on either side of the slash brightens the background.
    int b = bg.color | ((bg.blink || fg.blink) ? 8 : 0);
    return attr_of(f, b);
}

ColorSetting::ColorSetting() { apply(""); }

void ColorSetting::apply(std::string_view colors) {
    if (colors.empty()) colors = default_string;
    auto parts = split(colors, ',');
    for (std::size_t i = 0; i < parts.size() && i < 5; ++i) {
        auto a = parse_color_pair(parts[i]);
        if (!a) continue; // an empty slot keeps its value
        slots_[i] = *a;
        // The count includes empty parts: "W/B,N/W" changes unselected too, while "W/B,N/W,,," has
        // five parts and leaves it alone.
        if (i == Enhanced && parts.size() < 5) slots_[Unselected] = *a;
    }
}

// The text parses back to the same five slots, since "+" follows only a foreground and "*" only a
// background.
std::string ColorSetting::to_string() const {
    std::string s;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (i) s += ',';
        int f = fg_of(slots_[i]), b = bg_of(slots_[i]);
        s += letters_of(f);
        if (f & 8) s += '+';
        s += '/';
        s += letters_of(b);
        if (b & 8) s += '*';
    }
    return s;
}

} // namespace rt
