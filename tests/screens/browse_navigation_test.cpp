// The keys the grid keeps, each one's effect on the highlight, the records
// shown and the status line that the callback writes after it; the keys it
// passes on. The table has 20 records, so the grid (15 rows) opens on
// records 6 to 20 with the highlight on record 20, in the code column.
#include "browse_screens.hpp"

#include "term/keys.hpp"

namespace {

using namespace browse_screens;
using testing_support::ProgramRun;
namespace key = rt::key;

struct Move {
    const char* name;
    std::vector<int> keys; // each typed after the program waited for it
    int top_code;          // the code on the first record row
    int row;               // the highlighted cell's screen row
    int column;            // and its grid column
    const char* status;
};

std::ostream& operator<<(std::ostream& o, const Move& m) { return o << m.name; }

std::vector<int> times(int n, int k) { return std::vector<int>(static_cast<std::size_t>(n), k); }
std::vector<int> then(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class BrowseMove : public ::testing::TestWithParam<Move> {};

TEST_P(BrowseMove, HighlightRecordsAndStatus) {
    const Move& m = GetParam();
    ProgramRun run;
    testing_support::write_items(run.dir().path(), testing_support::numbered_items(20));
    for (int k : m.keys) run.batch({k});
    auto r = run.run();
    ASSERT_TRUE(r.script_exhausted) << "the grid waits for the next key";
    ASSERT_EQ(r.waits.size(), m.keys.size() + 1);
    const rt::Screen& s = r.waits.back();
    EXPECT_EQ(codes(s).front(), m.top_code);
    EXPECT_EQ(highlight(s), (Highlight{m.row, m.column}));
    EXPECT_EQ(status(s), m.status);
}

// The status line after a move: idle in each column, and the two hits.
const char* const kIdle1 = "Mod_1: 0 Mod_2: 1 Campo: COD";
const char* const kIdle2 = "Mod_1: 0 Mod_2: 2 Campo: DESCRICAO";
const char* const kIdle3 = "Mod_1: 0 Mod_2: 3 Campo: PRECO";
const char* const kIdle5 = "Mod_1: 0 Mod_2: 5 Campo: DATA";
const char* const kTopHit = "Mod_1: 1 Mod_2: 1 Campo: COD";
const char* const kBottomHit = "Mod_1: 2 Mod_2: 1 Campo: COD";

const Move kMoves[] = {
    {"start", {}, 6, 19, 1, kIdle1},
    {"up", {key::Up}, 6, 18, 1, kIdle1},
    {"down_on_the_last_record_hits_the_bottom", {key::Down}, 6, 19, 1, kBottomHit},
    {"pgdn_on_the_last_page_hits_the_bottom", {key::PgDn}, 6, 19, 1, kBottomHit},
    {"up_then_down", {key::Up, key::Down}, 6, 19, 1, kIdle1},
    // Record 5 goes to the same row; the window cannot start above record 1.
    {"pgup", {key::PgUp}, 1, 9, 1, kIdle1},
    {"pgup_twice_reaches_the_first_record", {key::PgUp, key::PgUp}, 1, 5, 1, kIdle1},
    {"pgup_on_the_first_page_hits_the_top", {key::PgUp, key::PgUp, key::PgUp}, 1, 5, 1, kTopHit},
    {"ctrl_pgup_goes_to_the_first_record", {key::CtrlPgUp}, 1, 5, 1, kIdle1},
    {"up_on_the_first_record_hits_the_top", {key::CtrlPgUp, key::Up}, 1, 5, 1, kTopHit},
    {"down_from_the_first_record", {key::CtrlPgUp, key::Down}, 1, 6, 1, kIdle1},
    // Record 16 keeps the last page full: records 6 to 20, 16 on row 15.
    {"pgdn_from_the_first_record", {key::CtrlPgUp, key::PgDn}, 6, 15, 1, kIdle1},
    {"ctrl_pgdn_goes_back_to_the_last_record", {key::CtrlPgUp, key::CtrlPgDn}, 6, 19, 1, kIdle1},
    {"up_past_the_first_row_scrolls", times(15, key::Up), 5, 5, 1, kIdle1},
    {"down_past_the_last_row_scrolls", then({key::CtrlPgUp}, times(16, key::Down)), 3, 19, 1,
     kIdle1},
    {"right", {key::Right}, 6, 19, 2, kIdle2},
    {"right_to_the_date_column", times(4, key::Right), 6, 19, 5, kIdle5},
    {"right_on_the_last_column_stays", times(5, key::Right), 6, 19, 5, kIdle5},
    {"left", {key::Right, key::Right, key::Left}, 6, 19, 2, kIdle2},
    {"left_on_the_first_column_stays", {key::Left}, 6, 19, 1, kIdle1},
    {"end", {key::End}, 6, 19, 5, kIdle5},
    {"home", {key::Right, key::Right, key::Home}, 6, 19, 1, kIdle1},
    {"ctrl_end", {key::CtrlEnd}, 6, 19, 5, kIdle5},
    {"ctrl_home", {key::CtrlEnd, key::CtrlHome}, 6, 19, 1, kIdle1},
    // Every column is in view: panning has nothing to show.
    {"ctrl_right_with_every_column_shown", {key::Right, key::CtrlRight}, 6, 19, 2, kIdle2},
    {"ctrl_left_with_every_column_shown", {key::Right, key::CtrlLeft}, 6, 19, 2, kIdle2},
    {"rows_and_columns_together", {key::PgUp, key::Right, key::Right, key::Down}, 1, 10, 3, kIdle3},
};

INSTANTIATE_TEST_SUITE_P(Keys, BrowseMove, ::testing::ValuesIn(kMoves),
                         testing_support::PrintedName());

// A key the grid does not keep reaches the callback in mode 4; with its
// answer 1 nothing but the status line changes.
TEST(BrowsePassedKeys, LettersAndDigitsOnlyChangeTheStatusLine) {
    for (int k : {'a', 'Z', '7', ' '}) {
        SCOPED_TRACE(k);
        ProgramRun run;
        testing_support::write_items(run.dir().path(), testing_support::numbered_items(20));
        run.keys({key::Right, k});
        auto r = run.run();
        ASSERT_EQ(r.waits.size(), 3u);
        const rt::Screen& before = r.waits[1];
        const rt::Screen& after = r.waits[2];
        EXPECT_EQ(status(after), "Mod_1: 4 Mod_2: 2 Campo: DESCRICAO");
        EXPECT_EQ(highlight(after), highlight(before));
        int outside_status = 0;
        for (int row = 0; row < 24; ++row)
            for (int col = 0; col < 80; ++col)
                if (!(before.at(row, col) == after.at(row, col))) ++outside_status;
        EXPECT_EQ(outside_status, 0);
    }
}

} // namespace
