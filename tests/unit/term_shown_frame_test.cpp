// The shown frame: for a table of (what was shown, what the screen holds
// now) it reports exactly the changed runs, the cursor, a clear where the
// device's contents are unknown, and a band of rows shifted where the
// device can shift rows and that saves more than it costs; and the runs
// group into the fewest rectangles that hold only changed rows.
#include "term/shown_frame.hpp"

#include "support/case_names.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using rt::Attr;
using rt::attr_of;
using rt::CellRect;
using rt::CellRun;
using rt::CursorShape;
using rt::Screen;
using rt::ShownCursor;
using rt::ShownFrame;

// A small frame: three rows of text, the cursor hidden.
Screen base() {
    // Row 3 is left unwritten and the hidden cursor lets a case make it appear.
    Screen s(4, 10);
    s.write(0, 0, "Title bar!", attr_of(0, 7));
    s.write(1, 0, "row one", attr_of(7, 0));
    s.write(2, 0, "row two", attr_of(7, 0));
    s.set_cursor_shape(CursorShape::None);
    return s;
}

// The rows shown before a shift: a third row of text.
void third_row(Screen& s) { s.write(3, 0, "row three", attr_of(7, 0)); }

// Rows 1 to 3 one row up, a new one in the last.
void scrolled_up(Screen& s) {
    s.write(1, 0, "row two  ", attr_of(7, 0));
    s.write(2, 0, "row three", attr_of(7, 0));
    s.write(3, 0, "row four ", attr_of(7, 0));
}

struct Case {
    std::string name;
    std::function<void(Screen&)> change; // applied to a copy of base()
    int rows = 4, cols = 10;             // the device's part the second take compares
    bool forget_between = false;
    bool cleared = false;
    std::vector<CellRun> runs{};
    bool cursor_changed = false;
    ShownCursor cursor{};
    int shift_cost = -1; // what a shift costs the device, in cells; -1: it cannot shift
    std::optional<rt::RowShift> shift = std::nullopt;
    std::function<void(Screen&)> prepare = nullptr; // applied to what was shown
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

// One run for each row, with an inclusive end: whole(4, 9) gives columns 0 to 8 in rows 0 to 3.
std::vector<CellRun> whole(int rows, int cols) {
    std::vector<CellRun> out;
    for (int r = 0; r < rows; ++r) out.push_back(CellRun{r, 0, cols - 1});
    return out;
}

const Case kCases[] = {
    {.name = "nothing changed", .change = [](Screen&) {}},
    {.name = "one character",
     .change =
         [](Screen& s) {
             s.put(1, 4, {'O', attr_of(7, 0)});
         },
     .runs = {{1, 4, 4}}},
    {.name = "only the colour of two cells",
     .change = [](Screen& s) { s.write(2, 2, "w ", attr_of(15, 4)); },
     .runs = {{2, 2, 3}}},
    {.name = "two runs in one row and one in another",
     .change =
         [](Screen& s) {
             s.put(1, 0, {'R', attr_of(7, 0)});
             s.write(1, 5, "XY", attr_of(7, 0));
             s.put(3, 9, {'#', attr_of(7, 0)});
         },
     .runs = {{1, 0, 0}, {1, 5, 6}, {3, 9, 9}}},
    {.name = "a written cell equal to the shown one",
     .change = [](Screen& s) { s.write(1, 0, "row", attr_of(7, 0)); }},
    {.name = "the cursor shown",
     .change =
         [](Screen& s) {
             s.set_cursor_shape(CursorShape::Normal);
             s.set_cursor(2, 3);
         },
     .cursor_changed = true,
     .cursor = {true, 2, 3, CursorShape::Normal}},
    {.name = "a smaller device with the cursor outside it",
     .change =
         [](Screen& s) {
             s.set_cursor_shape(CursorShape::Insert);
             s.set_cursor(3, 9);
         },
     .rows = 3,
     .cleared = true,
     .runs = whole(3, 10),
     .cursor_changed = true},
    {.name = "the device narrower",
     .change =
         [](Screen& s) {
             s.put(3, 9, {'#', attr_of(7, 0)});
         },
     .cols = 9,
     .cleared = true,
     .runs = whole(4, 9),
     .cursor_changed = true},
    {.name = "the frame forgotten",
     .change = [](Screen&) {},
     .forget_between = true,
     .cleared = true,
     .runs = whole(4, 10),
     .cursor_changed = true},
    {.name = "a band scrolled up by one",
     .change = scrolled_up,
     .runs = {{3, 0, 9}},
     .shift_cost = 1,
     .shift = rt::RowShift{1, 3, -1},
     .prepare = third_row},
    {.name = "a band scrolled down by one",
     .change =
         [](Screen& s) {
             s.write(1, 0, "row zero  ", attr_of(7, 0));
             s.write(2, 0, "row one   ", attr_of(7, 0));
             s.write(3, 0, "row two   ", attr_of(7, 0));
         },
     .runs = {{1, 0, 9}},
     .shift_cost = 0,
     .shift = rt::RowShift{1, 3, 1},
     .prepare = third_row},
    {.name = "a band widened over a row that changed",
     .change =
         [](Screen& s) {
             scrolled_up(s);
             s.put(2, 8, {'E', attr_of(7, 0)});
         },
     .runs = {{2, 8, 8}, {3, 0, 9}},
     .shift_cost = 0,
     .shift = rt::RowShift{1, 3, -1},
     .prepare = third_row},
    {.name = "a shift that costs more than it saves",
     .change = scrolled_up,
     .runs = {{1, 4, 6}, {2, 5, 8}, {3, 4, 8}},
     .shift_cost = 5,
     .prepare = third_row},
    {.name = "a device that cannot shift",
     .change = scrolled_up,
     .runs = {{1, 4, 6}, {2, 5, 8}, {3, 4, 8}},
     .prepare = third_row},
};

class ShownFrameChanges : public ::testing::TestWithParam<Case> {};

TEST_P(ShownFrameChanges, ReportsWhatDiffers) {
    const Case& c = GetParam();
    ShownFrame frame;
    frame.allow_shifts(c.shift_cost);
    Screen before = base();
    if (c.prepare) c.prepare(before);
    const rt::FrameChanges first = frame.take(before, 4, 10);
    EXPECT_TRUE(first.cleared);
    EXPECT_EQ(first.runs, whole(4, 10));
    EXPECT_TRUE(first.cursor_changed);

    Screen after = before;
    c.change(after);
    if (c.forget_between) frame.forget();
    const rt::FrameChanges got = frame.take(after, c.rows, c.cols);
    EXPECT_EQ(got.cleared, c.cleared);
    EXPECT_EQ(got.shift, c.shift);
    EXPECT_EQ(got.runs, c.runs);
    EXPECT_EQ(got.cursor_changed, c.cursor_changed);
    EXPECT_EQ(got.cursor, c.cursor);
    // What is shown now is the screen, and a second look finds nothing.
    for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.cols; ++col)
            EXPECT_EQ(frame.at(r, col), after.at(r, col)) << r << "," << col;
    EXPECT_TRUE(frame.take(after, c.rows, c.cols).empty());
}

INSTANTIATE_TEST_SUITE_P(Frames, ShownFrameChanges, ::testing::ValuesIn(kCases),
                         testing_support::PrintedName());

struct RectCase {
    std::string name;
    std::vector<CellRun> runs{};
    std::vector<CellRect> want;
};

std::ostream& operator<<(std::ostream& o, const RectCase& c) { return o << c.name; }

// A rectangle is top, left, bottom, right, all inclusive. Runs 10-12 and 40-41 in row 3 and 2-5 in
// row 4 become one rectangle from the smallest column, 2, to the largest, 41, unchanged cells
// between them included. Rows 1 and 3 stay apart, because joining them would take in the unchanged
// row 2.
const RectCase kRectCases[] = {
    {"no change", {}, {}},
    {"a whole frame", whole(25, 80), {{0, 0, 24, 79}}},
    {"the highlight moved one row", {{18, 9, 14}, {19, 9, 14}}, {{18, 9, 19, 14}}},
    {"runs of adjacent rows span their columns",
     {{3, 10, 12}, {3, 40, 41}, {4, 2, 5}},
     {{3, 2, 4, 41}}},
    {"an unchanged row between", {{1, 0, 3}, {3, 5, 6}}, {{1, 0, 1, 3}, {3, 5, 3, 6}}},
};

class ShownFrameRectangles : public ::testing::TestWithParam<RectCase> {};

TEST_P(ShownFrameRectangles, GroupAdjacentRows) {
    EXPECT_EQ(rt::rectangles_of(GetParam().runs), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Runs, ShownFrameRectangles, ::testing::ValuesIn(kRectCases),
                         testing_support::PrintedName());

} // namespace
