// Drawing and key handling of the alert box.
#include "error/alert.hpp"
#include "vm/ascii.hpp"

#include "term/keys.hpp"
#include "term/terminal.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

namespace rt {

namespace {

// White on red for the box, bright white on blue for the chosen button:
// clear on a 16-colour and on an 8-colour terminal alike.
constexpr Attr kBox = attr_of(15, 4);
constexpr Attr kButton = attr_of(15, 4);
constexpr Attr kChosen = attr_of(15, 1);

// Each line breaks at the last blank that leaves a piece of at most `width` characters, or hard at
// `width` when there is none. With width 10, "cannot open file" gives "cannot" and "open file".
// `width` must be at least 1, since a cut of 0 would never shorten the rest; lay_out sees to that.
std::vector<std::string> wrap(const std::vector<std::string>& lines, int width) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        std::string rest = line;
        while (static_cast<int>(rest.size()) > width) {
            // The search starts at index `width` itself, so a word ending exactly at the width
            // stays whole. A blank at index 0 is passed over because it would yield an empty
            // piece.
            auto cut = rest.rfind(' ', static_cast<std::size_t>(width));
            if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(width);
            out.push_back(rest.substr(0, cut));
            rest = rest.substr(cut);
            while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        }
        out.push_back(rest);
    }
    return out;
}

struct Layout {
    int top, left, bottom, right;
    std::vector<std::string> text;
    std::vector<int> button_col;
    int button_row;
};

Layout lay_out(const Screen& s, const std::vector<std::string>& lines,
               const std::vector<std::string>& buttons) {
    Layout l{};
    int max_inner = std::max(s.cols() - 4, 1);
    l.text = wrap(lines, std::min(max_inner, 60));
    int buttons_width = 0;
    // The 4 is the blank drawn on either side of a label plus a two-column gap; the gap after the
    // last button comes off below. "Quit" and "Retry" give 8 + 9 - 2 = 15.
    for (const auto& b : buttons) buttons_width += static_cast<int>(b.size()) + 4;
    buttons_width = std::max(buttons_width - 2, 0);
    int inner = buttons_width;
    for (const auto& t : l.text) inner = std::max(inner, static_cast<int>(t.size()));
    inner = std::min(inner, max_inner);
    // Besides the text there are two frame rows, an empty row and the button row. The width
    // likewise adds a frame column and a blank on each side.
    int height = static_cast<int>(l.text.size()) + 4;
    int width = inner + 4;
    l.top = std::max((s.rows() - height) / 2, 0);
    l.left = std::max((s.cols() - width) / 2, 0);
    l.bottom = std::min(l.top + height - 1, s.rows() - 1);
    l.right = std::min(l.left + width - 1, s.cols() - 1);
    l.button_row = std::min(l.top + static_cast<int>(l.text.size()) + 2, l.bottom);
    // With 80 columns, an inner width of 20 and 15 for the buttons, left is 28, so "Quit" starts
    // at 30 + 2 = 32 and "Retry" at 40.
    int col = l.left + 2 + (inner - buttons_width) / 2;
    for (const auto& b : buttons) {
        l.button_col.push_back(col);
        col += static_cast<int>(b.size()) + 4;
    }
    return l;
}

void draw(Screen& s, const Layout& l, const std::vector<std::string>& buttons, int chosen) {
    s.fill(l.top, l.left, l.bottom, l.right, kBox);
    // A single-line frame, written as the runtime's own CP437 text like the
    // grid's separators, so that its bytes become the box-drawing glyphs and
    // reach each terminal as the grid's lines do.
    const auto across = static_cast<std::size_t>(std::max(l.right - l.left - 1, 0));
    s.write(l.top, l.left, "\xDA" + std::string(across, '\xC4') + "\xBF", kBox);
    for (int r = l.top + 1; r < l.bottom; ++r) {
        s.write(r, l.left, "\xB3", kBox);
        s.write(r, l.right, "\xB3", kBox);
    }
    s.write(l.bottom, l.left, "\xC0" + std::string(across, '\xC4') + "\xD9", kBox);
    int inner = l.right - l.left - 3;
    for (std::size_t i = 0; i < l.text.size(); ++i) {
        const auto& t = l.text[i];
        int pad = std::max((inner - static_cast<int>(t.size())) / 2, 0);
        s.write(l.top + 1 + static_cast<int>(i), l.left + 2 + pad,
                t.substr(0, static_cast<std::size_t>(std::max(inner, 0))), kBox);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Attr a = static_cast<int>(i) == chosen ? kChosen : kButton;
        s.write(l.button_row, l.button_col[i], " " + buttons[i] + " ", a);
    }
    s.set_cursor(l.button_row, l.button_col[static_cast<std::size_t>(chosen)] + 1);
}

} // namespace

int ALERT(const std::vector<std::string>& lines, const std::vector<std::string>& buttons,
          bool escape_closes) {
    Terminal& t = Terminal::current();
    Screen& s = t.screen();
    if (buttons.empty()) return 0;

    // Keep what the box covers, and the cursor, to give them back after.
    Screen saved = s;
    CursorShape shape = s.cursor_shape();
    int crow = s.cursor_row(), ccol = s.cursor_col();

    Layout l = lay_out(s, lines, buttons);
    int chosen = 0;
    int result = -1;
    // The chosen button is told by its colours; where the terminal shows
    // none, by the cursor on its first letter.
    s.set_cursor_shape(t.driver().shows_highlight() ? CursorShape::None : CursorShape::Normal);
    // Keys typed before the box was on the screen were meant for what came
    // before it: none of them may choose a button the operator has not seen.
    // They go before the box is shown, so that a key typed once it is seen
    // always counts.
    const std::size_t dropped = t.clear_keys();
    draw(s, l, buttons, chosen);
    t.refresh();
    if (dropped > 0) t.bell();
    while (result < 0) {
        draw(s, l, buttons, chosen);
        int k = *t.take_key(std::nullopt);
        int n = static_cast<int>(buttons.size());
        if (k == key::Left || k == key::ShiftTab)
            chosen = (chosen + n - 1) % n;
        else if (k == key::Right || k == key::Tab || k == key::Space)
            chosen = (chosen + 1) % n;
        else if (k == key::Enter)
            result = chosen + 1;
        else if (k == key::Esc) {
            if (escape_closes) result = 0;
        } else if (k > 0 && k < 128 && std::isalpha(k)) {
            for (int i = 0; i < n; ++i)
                if (upper_ascii(buttons[static_cast<std::size_t>(i)][0]) ==
                    upper_ascii(static_cast<char>(k))) {
                    result = i + 1;
                    break;
                }
        }
    }
    for (int r = l.top; r <= l.bottom; ++r)
        for (int c = l.left; c <= l.right; ++c) s.put(r, c, saved.at(r, c));
    s.set_cursor(crow, ccol);
    s.set_cursor_shape(shape);
    return result;
}

} // namespace rt
