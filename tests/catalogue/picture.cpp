// The golden text of a picture, its reading back, and the side-by-side
// difference of two pictures.
#include "catalogue/picture.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace catalogue {

namespace {

// Indexed by the colour number, so 7 reads "light grey". The names are for the reader alone:
// parse_look takes the numbers and skips them.
const char* const kColourNames[16] = {"black",     "blue",          "green",       "cyan",
                                      "red",       "magenta",       "brown",       "light grey",
                                      "dark grey", "light blue",    "light green", "light cyan",
                                      "light red", "light magenta", "yellow",      "bright white"};

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string colour_number(int c) { return c == kTerminalColour ? "-" : std::to_string(c); }
// A number outside 0 to 15, which the table cannot be indexed with, is worded as the terminal's
// own colour.
std::string colour_name(int c) {
    return c >= 0 && c < 16 ? kColourNames[c] : std::string("the terminal's own");
}

// The looks of a picture in the order they first appear.
std::vector<Look> looks_in_order(const Picture& p) {
    // The position in this list decides a look's letter, so the same picture always gives the same
    // letters and its golden text stays stable from run to run.
    std::vector<Look> order;
    for (const Look& l : p.looks)
        if (std::find(order.begin(), order.end(), l) == order.end()) order.push_back(l);
    return order;
}

char letter_of(const std::vector<Look>& order, const Look& l) {
    const auto at =
        static_cast<std::size_t>(std::find(order.begin(), order.end(), l) - order.begin());
    // The array's size counts the closing null, hence the minus one: positions 0 to 51 give 'a' to
    // 'Z', and a position past them gives '?'.
    return at < sizeof kLetters - 1 ? kLetters[at] : '?';
}

std::string cursor_words(const std::optional<Cursor>& c) {
    if (!c) return "cursor hidden";
    // Rows and columns are written as the picture holds them, with nothing added, because
    // from_text stores the numbers it reads back unchanged.
    return "cursor at row " + std::to_string(c->row) + ", column " + std::to_string(c->col);
}

std::string chars_row(const Picture& p, int row) {
    std::string s;
    for (int c = 0; c < p.cols; ++c) s += p.char_at(row, c);
    return s;
}

std::string letters_row(const Picture& p, const std::vector<Look>& order, int row) {
    std::string s;
    for (int c = 0; c < p.cols; ++c) s += letter_of(order, p.look_at(row, c));
    return s;
}

// The glyphs of a UTF-8 text, one string each.
std::vector<std::string> glyphs_of(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes the glyph takes: 0xE2, which opens a box-drawing
        // line, gives 3. A stray continuation byte (0x80 to 0xBF) counts as a glyph of its own, so
        // the loop moves on whatever the bytes are.
        const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // substr stops at the end of the text, so a glyph cut short there comes out with fewer
        // bytes and the loop then ends.
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// "0/7" or "-/-" and the words after it, back to a look.
std::optional<Look> parse_look(const std::string& words) {
    Look l;
    // For "7/0 light grey on black, bold" the slash is at 1 and the first space at 3, so the
    // foreground is "7" and the background is the one character between them, "0". A slash after
    // the first space belongs to the words and is refused.
    const auto slash = words.find('/');
    const auto space = words.find(' ');
    if (slash == std::string::npos || space == std::string::npos || slash > space)
        return std::nullopt;
    auto number = [](const std::string& s) -> std::optional<int> {
        if (s == "-") return kTerminalColour;
        // At most two digits and no sign get through, so std::stoi below can neither throw nor
        // overflow.
        if (s.empty() || s.size() > 2 || !std::all_of(s.begin(), s.end(), ::isdigit))
            return std::nullopt;
        return std::stoi(s);
    };
    const auto fg = number(words.substr(0, slash)),
               bg = number(words.substr(slash + 1, space - slash - 1));
    if (!fg || !bg) return std::nullopt;
    l.fg = *fg;
    l.bg = *bg;
    // look_words puts the attributes after the names with a comma before each, and no colour name
    // holds a comma, so this search cannot match inside a name.
    l.bold = words.find(", bold") != std::string::npos;
    l.reverse = words.find(", reverse") != std::string::npos;
    return l;
}

// A row of the picture between its two bars.
std::optional<std::string> framed(const std::string& line) {
    // The size is checked first because front and back need a character, and a lone "|" must not
    // pass as both bars.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') return std::nullopt;
    return line.substr(1, line.size() - 2);
}

std::string padded(std::string s, std::size_t glyphs) {
    // Width is counted in glyphs, not bytes: a row of 80 box-drawing characters is 240 bytes long
    // but already 80 wide, and padding by bytes would push the right-hand picture out of line.
    const std::size_t have = glyphs_of(s).size();
    if (have < glyphs) s += std::string(glyphs - have, ' ');
    return s;
}

} // namespace

Picture blank_picture(int rows, int cols) {
    Picture p;
    p.rows = rows;
    p.cols = cols;
    // Each cell is a string, since one UTF-8 character may take several bytes. Both vectors get
    // rows times cols entries, which the callers rely on when they fill cells through index.
    p.chars.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), " ");
    p.looks.assign(p.chars.size(), Look{});
    return p;
}

// The wording is read back by parse_look, so the numbers must stay first, with the slash between
// them and a space after, and the attributes must keep their ", " in front.
std::string look_words(const Look& l) {
    std::string s = colour_number(l.fg) + "/" + colour_number(l.bg) + " " + colour_name(l.fg) +
                    " on " + colour_name(l.bg);
    if (l.bold) s += ", bold";
    if (l.reverse) s += ", reverse";
    return s;
}

// from_text reads these parts in the same order: the size and cursor line, the characters between
// bars, "colours", one letter for each cell between bars, then the legend. A change to one needs
// the same change in the other, and the golden files written anew.
std::string to_text(const std::string& name, const Picture& p) {
    std::string out = name + ": " + std::to_string(p.rows) + " rows x " + std::to_string(p.cols) +
                      " columns, " + cursor_words(p.cursor) + "\n";
    for (int r = 0; r < p.rows; ++r) out += "|" + chars_row(p, r) + "|\n";
    out += "colours\n";
    const std::vector<Look> order = looks_in_order(p);
    for (int r = 0; r < p.rows; ++r) out += "|" + letters_row(p, order, r) + "|\n";
    for (std::size_t i = 0; i < order.size(); ++i)
        out += std::string(1, letter_of(order, order[i])) + ": " + look_words(order[i]) + "\n";
    return out;
}

std::optional<Picture> from_text(const std::string& text, std::string& why) {
    std::istringstream in(text);
    std::string line;
    int rows = 0, cols = 0;
    std::getline(in, line);
    const auto colon = line.find(": ");
    char x = 0;
    std::string rows_word, cols_word;
    // Without a colon the stream is empty, so the extraction below fails and the line is refused.
    // From "menu: 25 rows x 80 columns, cursor hidden" it takes 25, "rows", 'x', 80 and
    // "columns,"; the last word is read but not compared.
    std::istringstream head(colon == std::string::npos ? std::string() : line.substr(colon + 2));
    if (!(head >> rows >> rows_word >> x >> cols >> cols_word) || rows_word != "rows" || x != 'x' ||
        rows < 1 || cols < 1) {
        why = "the first line gives no size: " + line;
        return std::nullopt;
    }
    Picture p = blank_picture(rows, cols);
    if (line.find("cursor hidden") == std::string::npos) {
        const auto at = line.find("cursor at row ");
        Cursor c;
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, "cursor at row %d, column %d", &c.row, &c.col) != 2) {
            why = "the first line says nothing of the cursor: " + line;
            return std::nullopt;
        }
        p.cursor = c;
    }
    for (int r = 0; r < rows; ++r) {
        std::getline(in, line);
        const auto row = framed(line);
        // A row without its bars becomes an empty list, which cannot match a width of at least 1,
        // so one check covers both a missing frame and a wrong length.
        const auto glyphs = row ? glyphs_of(*row) : std::vector<std::string>{};
        if (static_cast<int>(glyphs.size()) != cols) {
            why = "row " + std::to_string(r) + " is not " + std::to_string(cols) +
                  " characters between bars";
            return std::nullopt;
        }
        for (int c = 0; c < cols; ++c) p.chars[p.index(r, c)] = glyphs[static_cast<std::size_t>(c)];
    }
    std::getline(in, line);
    if (line != "colours") {
        why = "no \"colours\" line after the characters";
        return std::nullopt;
    }
    std::vector<std::string> letters;
    for (int r = 0; r < rows; ++r) {
        std::getline(in, line);
        const auto row = framed(line);
        // Bytes can be counted here, unlike in the character rows, because each look letter is a
        // single ASCII character.
        if (!row || static_cast<int>(row->size()) != cols) {
            why = "colour row " + std::to_string(r) + " is not " + std::to_string(cols) +
                  " letters between bars";
            return std::nullopt;
        }
        letters.push_back(*row);
    }
    // The legend comes after the letters in the file, so the letters are kept aside and turned
    // into looks only once the whole legend is read.
    std::vector<std::pair<char, Look>> legend;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // A legend line such as "a: 7/0 light grey on black" has its letter at 0 and its look from
        // 3 on, after the colon and the space.
        const auto look =
            line.size() > 3 && line[1] == ':' ? parse_look(line.substr(3)) : std::nullopt;
        if (!look) {
            why = "not a colour of the legend: " + line;
            return std::nullopt;
        }
        legend.emplace_back(line[0], *look);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const char letter = letters[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            const auto it = std::find_if(legend.begin(), legend.end(),
                                         [&](const auto& e) { return e.first == letter; });
            if (it == legend.end()) {
                why = std::string("the legend has no colour ") + letter;
                return std::nullopt;
            }
            p.looks[p.index(r, c)] = it->second;
        }
    return p;
}

std::string side_by_side(const Picture& want, const Picture& got) {
    // An empty result means that the pictures are equal, so a caller may print it without asking
    // first.
    if (want == got) return "";
    std::ostringstream out;
    const bool same_size = want.rows == got.rows && want.cols == got.cols;
    const int rows = std::max(want.rows, got.rows);
    // A picture with fewer rows is filled with blanks as wide as its framed row, two bars
    // included, which keeps the other picture in its column.
    auto row_or_blank = [](const Picture& p, int r, const std::string& text) {
        return r < p.rows ? "|" + text + "|"
                          : std::string(static_cast<std::size_t>(p.cols) + 2, ' ');
    };
    auto block = [&](const char* title, auto row_of, auto differs) {
        out << title << " (golden on the left, shown on the right; ^ marks a cell that differs)\n";
        for (int r = 0; r < rows; ++r) {
            // Pictures of different sizes have no cells to pair, so each row is flagged with "<"
            // and no ^ line is drawn; `differs` is then not called, which keeps it from reading
            // outside the smaller picture.
            bool any = !same_size;
            std::string marks;
            if (same_size)
                for (int c = 0; c < want.cols; ++c) {
                    const bool d = differs(r, c);
                    any = any || d;
                    marks += d ? '^' : ' ';
                }
            const std::string number = std::to_string(r);
            out << std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') << number << " "
                << padded(row_or_blank(want, r, r < want.rows ? row_of(want, r) : ""),
                          static_cast<std::size_t>(want.cols) + 2)
                << "  " << row_or_blank(got, r, r < got.rows ? row_of(got, r) : "")
                << (any ? "  <" : "") << "\n";
            if (any && same_size) out << "     " << marks << "     " << marks << "\n";
        }
    };
    if (!same_size)
        out << "size: golden " << want.rows << " x " << want.cols << ", shown " << got.rows << " x "
            << got.cols << "\n";
    block(
        "characters", [](const Picture& p, int r) { return chars_row(p, r); },
        [&](int r, int c) { return want.char_at(r, c) != got.char_at(r, c); });
    // Letters are given out for each picture by itself, so one look may be 'a' on the left and 'b'
    // on the right. That is why both legends are printed below and the cells are compared by their
    // looks, not their letters.
    const std::vector<Look> want_order = looks_in_order(want), got_order = looks_in_order(got);
    block(
        "colours",
        [&](const Picture& p, int r) {
            // The address tells which picture the row is from, and so whose letters to use; this
            // works because block hands on `want` and `got` by reference, not as copies.
            return letters_row(p, &p == &want ? want_order : got_order, r);
        },
        [&](int r, int c) { return !(want.look_at(r, c) == got.look_at(r, c)); });
    out << "golden colours:";
    for (const Look& l : want_order)
        out << "  " << letter_of(want_order, l) << ": " << look_words(l);
    out << "\nshown colours: ";
    for (const Look& l : got_order) out << "  " << letter_of(got_order, l) << ": " << look_words(l);
    out << "\n";
    // The cursor is part of neither block, so a difference in it alone would otherwise leave two
    // blocks with no mark and no reason given.
    if (want.cursor != got.cursor)
        out << "cursor: golden " << cursor_words(want.cursor) << ", shown "
            << cursor_words(got.cursor) << "\n";
    return out.str();
}

} // namespace catalogue
