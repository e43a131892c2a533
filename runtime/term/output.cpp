// The xBase screen and colour functions on the current terminal.
#include "term/output.hpp"

#include "term/terminal.hpp"
#include "text/picture.hpp"

#include <algorithm>
#include <vector>

namespace rt {

namespace {
Terminal& T() { return Terminal::current(); }
Screen& S() { return Terminal::current().screen(); }
} // namespace

void SCROLL() { S().fill(0, 0, S().rows() - 1, S().cols() - 1, T().colors().standard()); }

void SCROLL(int top, int left, int bottom, int right, int rows, int cols) {
    Screen& s = S();
    Attr a = T().colors().standard();
    if (rows == 0 && cols == 0) {
        s.fill(top, left, bottom, right, a);
        return;
    }
    // Only the part on the screen moves: what would come from beyond its
    // edge comes in blank, as what the shift uncovers does.
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, s.rows() - 1);
    right = std::min(right, s.cols() - 1);
    if (top > bottom || left > right) return;
    const auto height = static_cast<std::size_t>(bottom - top + 1),
               width = static_cast<std::size_t>(right - left + 1);
    // Copy the region, then put each cell from its place shifted by (rows, cols).
    std::vector<Cell> copy;
    copy.reserve(height * width);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) copy.push_back(s.at(r, c));
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            // Wide, so that no count of rows or columns overflows.
            const long long sr = static_cast<long long>(r) + rows,
                            sc = static_cast<long long>(c) + cols;
            const bool from = sr >= top && sr <= bottom && sc >= left && sc <= right;
            s.put(r, c,
                  from ? copy[static_cast<std::size_t>(sr - top) * width +
                              static_cast<std::size_t>(sc - left)]
                       : Cell{' ', a});
        }
}

void SETPOS(int row, int col) { S().set_cursor(row, col); }
void DEVPOS(int row, int col) { S().set_cursor(row, col); }

void DEVOUT(const Value& v, std::string_view color) {
    Attr a = T().colors().standard();
    if (!color.empty()) {
        ColorSetting once = T().colors();
        once.apply(color);
        a = once.standard();
    }
    std::string text = v.is_string() ? v.string() : display_form(v);
    Screen& s = S();
    s.write(s.cursor_row(), s.cursor_col(), text, a, v.code_page());
    s.set_cursor(s.cursor_row(), s.cursor_col() + static_cast<int>(text.size()));
}

int ROW() { return S().cursor_row(); }
int COL() { return S().cursor_col(); }
int MAXROW() { return S().rows() - 1; }
int MAXCOL() { return S().cols() - 1; }

bool SETMODE(int rows, int cols) {
    if (rows < 1 || cols < 1) return false;
    // The device sizes itself where it can; the screen takes the size it
    // shows, so that every position computed from MAXROW() and MAXCOL()
    // fits the device.
    const DeviceSize d = T().driver().set_size(rows, cols);
    S().resize(d.rows, d.cols);
    return d.rows == rows && d.cols == cols;
}

std::string SETCOLOR() { return T().colors().to_string(); }

std::string SETCOLOR(std::string_view colors) { return T().set_colors(colors); }

int SETCURSOR() { return static_cast<int>(S().cursor_shape()); }

int SETCURSOR(int shape) { return T().set_cursor_shape(shape); }

} // namespace rt
