// An edit field wider than the space from it to the screen's edge: its text
// scrolls inside that space so that the cursor and what is typed stay in
// sight, nothing is written past the edge, and the redraw after the edit
// leaves none of it behind.
#include "edit_screens.hpp"

#include "term/keys.hpp"

namespace {

using namespace edit_screens;
using testing_support::ProgramRun;
using testing_support::RunResult;
namespace key = rt::key;

constexpr int kRow = 5;       // the one record's row
constexpr int kFieldCol = 18; // where the description's value starts
constexpr int kRoom = 80 - kFieldCol;

// One record whose description is an 80-position field holding `text`.
RunResult edit_description(const std::string& text, std::vector<int> keys) {
    ProgramRun run;
    std::vector<tools::FieldSpec> fields = testing_support::items_layout().fields();
    fields[1].width = 80;
    tools::TableWriter(fields)
        .add({7LL, text, 10.5, 7LL, tools::Ymd{2024, 8, 8}})
        .write((run.dir() / "ITENS.dbf").string());
    for (int k : keys) run.batch({k});
    return run.run();
}

// 70 characters: the last one stands beyond the screen's edge.
const std::string kLong = "Parafuso sextavado inox 8x40 com porca e arruela, caixa de cem pecas";

TEST(EditFieldScroll, TypingPastTheEdgeScrollsTheTextAndKeepsTheCursorInSight) {
    auto r = edit_description(
        kLong, {key::Right, key::Enter, key::End, 'Z', key::Left, key::Home, key::Enter});
    ASSERT_TRUE(r.script_exhausted);
    const std::string typed = kLong + "Z";

    // End: the cursor after the text's end, at the screen's last column.
    const rt::Screen* at_end =
        first_screen(r, [](const rt::Screen& s) { return editing(s) && s.cursor_col() == 79; });
    ASSERT_NE(at_end, nullptr) << "the cursor reaches the edge";
    const std::size_t from = kLong.size() + 1 - kRoom;
    EXPECT_EQ(cells(*at_end, kRow, kFieldCol, kRoom), (kLong + " ").substr(from, kRoom));
    EXPECT_TRUE(coloured(*at_end, kRow, kFieldCol, kRoom, kFocused));

    // Z typed there shows, the text moving one more to the left.
    const rt::Screen* with_z =
        first_screen(r, cells_read_with_cursor(kRow, 79 - 1, "Z ", 79), at_end);
    ASSERT_NE(with_z, nullptr) << "the typed character in sight";
    EXPECT_EQ(cells(*with_z, kRow, kFieldCol, kRoom), (typed + " ").substr(from + 1, kRoom));

    // Left moves the cursor inside the window without scrolling it.
    const rt::Screen* left =
        first_screen(r, cells_read_with_cursor(kRow, 79 - 1, "Z ", 78), with_z);
    ASSERT_NE(left, nullptr);

    // Home brings the text's start back into the window.
    const rt::Screen* home = first_screen(
        r, cells_read_with_cursor(kRow, kFieldCol, typed.substr(0, kRoom), kFieldCol), left);
    ASSERT_NE(home, nullptr) << "the start of the text back in sight";

    // Accepted: the grid redrawn, and of the field nothing left beyond the
    // description's cell: the row reads and is coloured as before the edit.
    const rt::Screen& before = r.waits[1]; // as ENTER was typed
    ASSERT_TRUE(grid_waiting(before));
    const rt::Screen& after = r.waits.back();
    ASSERT_TRUE(grid_waiting(after));
    EXPECT_EQ(cells(after, kRow, kFieldCol, 20), typed.substr(0, 20));
    for (int col = kFieldCol + 20; col < 80; ++col) {
        EXPECT_EQ(cells(after, kRow, col, 1), cells(before, kRow, col, 1)) << "column " << col;
        EXPECT_EQ(testing_support::color_at(after, kRow, col),
                  testing_support::color_at(before, kRow, col))
            << "column " << col;
    }
}

TEST(EditFieldScroll, EscapeAfterScrollingRestoresTheGrid) {
    auto r = edit_description(kLong, {key::Right, key::Enter, key::End, 'Z', key::Esc});
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen& grid = r.waits[1]; // as ENTER was typed
    ASSERT_TRUE(grid_waiting(grid));
    EXPECT_EQ(testing_support::screen_diff(grid, r.waits.back()), "");
}

} // namespace
