// The grid over tables out of the ordinary: a deleted record among visible
// ones, no visible record at all, a field missing, text holding control
// bytes, no table in use; and a redraw cut short by keys typed ahead.
#include "browse_screens.hpp"

#include "term/keys.hpp"

namespace {

using namespace browse_screens;
using testing_support::Item;
using testing_support::ProgramRun;
namespace key = rt::key;

int highlighted_code(const rt::Screen& s) {
    const Highlight h = highlight(s);
    return h.row < kFirstRecordRow ? -1
                                   : codes(s)[static_cast<std::size_t>(h.row - kFirstRecordRow)];
}

TEST(BrowseTables, DeletedRecordBetweenVisibleOnesIsNeverShownAndSteppedOver) {
    ProgramRun run;
    auto items = testing_support::numbered_items(20);
    items[17].deleted = true; // record 18
    testing_support::write_items(run.dir().path(), items);
    run.keys({key::Up, key::Up, key::Down, key::Down});
    auto r = run.run();
    ASSERT_EQ(r.waits.size(), 5u);
    std::vector<int> first = range(5, 17);
    first.push_back(19);
    first.push_back(20);
    EXPECT_EQ(codes(r.waits[0]), first) << "the page reaches one record further up instead";
    std::vector<int> visited;
    for (const auto& s : r.waits) {
        visited.push_back(highlighted_code(s));
        const auto shown = codes(s);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), 18), 0);
    }
    EXPECT_EQ(visited, (std::vector<int>{20, 19, 17, 19, 20}));
    for (const auto& s : r.waits) EXPECT_EQ(status(s), "Mod_1: 0 Mod_2: 1 Campo: COD");
}

struct NoVisible {
    const char* name;
    std::vector<Item> items;
};

std::ostream& operator<<(std::ostream& o, const NoVisible& c) { return o << c.name; }

std::vector<Item> all_deleted(int n) {
    auto items = testing_support::numbered_items(n);
    for (auto& i : items) i.deleted = true;
    return items;
}

class BrowseNoVisibleRecord : public ::testing::TestWithParam<NoVisible> {};

TEST_P(BrowseNoVisibleRecord, ShowsTheBlankRecordAndCallsInModeThree) {
    ProgramRun run;
    testing_support::write_items(run.dir().path(), GetParam().items);
    run.keys({key::Down, key::Up, key::PgDn, key::CtrlPgUp, key::Right});
    auto r = run.run();
    ASSERT_EQ(r.waits.size(), 6u);
    const rt::Screen& s = r.waits[0];
    EXPECT_EQ(testing_support::row_text(s, 5), "         "
                                               "      "
                                               " │ "
                                               "                    "
                                               " │ "
                                               "      0.00"
                                               " │ "
                                               "   "
                                               " │ "
                                               "  /  /    "
                                               "          ");
    for (int row = 6; row <= kLastRecordRow; ++row)
        EXPECT_EQ(testing_support::row_text(s, row), "         "
                                                     "      "
                                                     " │ "
                                                     "                    "
                                                     " │ "
                                                     "          "
                                                     " │ "
                                                     "   "
                                                     " │ "
                                                     "          "
                                                     "          ")
            << row;
    EXPECT_EQ(highlight(s), (Highlight{5, 1}));
    for (std::size_t i = 0; i + 1 < r.waits.size(); ++i)
        EXPECT_EQ(status(r.waits[i]), "Mod_1: 3 Mod_2: 1 Campo: COD") << "wait " << i;
    EXPECT_EQ(status(r.waits.back()), "Mod_1: 3 Mod_2: 2 Campo: DESCRICAO");
    EXPECT_EQ(highlight(r.waits.back()), (Highlight{5, 2}));
}

INSTANTIATE_TEST_SUITE_P(Tables, BrowseNoVisibleRecord,
                         ::testing::Values(NoVisible{"empty", {}},
                                           NoVisible{"all_deleted", all_deleted(30)}),
                         testing_support::PrintedName());

// ENTER on the blank record still reaches the callback, which opens the
// cell edit; after it the grid redraws and is idle in mode 3 again.
TEST_P(BrowseNoVisibleRecord, EnterStillOpensTheCellEdit) {
    ProgramRun run;
    testing_support::write_items(run.dir().path(), GetParam().items);
    run.keys({key::Enter, key::Esc, key::Esc});
    auto r = run.run();
    EXPECT_FALSE(r.script_exhausted);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 3u);
    EXPECT_EQ(status(r.waits[1]), "Alterando campo COD da coluna 1");
    EXPECT_EQ(r.waits[1].cursor_row(), 5);
    EXPECT_EQ(status(r.waits[2]), "Mod_1: 3 Mod_2: 1 Campo: COD");
    EXPECT_EQ(highlight(r.waits[2]), (Highlight{5, 1}));
}

// Each of the five fields missing in turn: the browse's first read of it,
// while it sizes its columns, raises the error before any of the grid is
// drawn; Retry reads again, Quit ends the run with the text and the trace.
class BrowseMissingField : public ::testing::TestWithParam<const char*> {};

TEST_P(BrowseMissingField, AlertsWithQuitAndRetryAndQuitEndsWithOne) {
    const std::string missing = GetParam();
    std::vector<tools::FieldSpec> fields;
    std::vector<tools::Cell> cells;
    const auto layout = testing_support::items_layout();
    const std::vector<tools::Cell> values{7LL, std::string("Item 7"), 10.5, 7LL,
                                          tools::Ymd{2024, 8, 8}};
    for (std::size_t i = 0; i < layout.fields().size(); ++i) {
        if (layout.fields()[i].name == missing) continue;
        fields.push_back(layout.fields()[i]);
        cells.push_back(values[i]);
    }
    ProgramRun run;
    tools::TableWriter(fields).add(cells).write((run.dir() / "ITENS.dbf").string());
    run.keys({'R', 'Q'});
    auto r = run.run();

    ASSERT_EQ(r.waits.size(), 2u) << "the alert, and the alert again after Retry";
    const std::string text = "Error BASE/1003  Variable does not exist: " + missing;
    for (const auto& s : r.waits) {
        const std::string shown = testing_support::screen_text(s);
        EXPECT_NE(shown.find(text), std::string::npos) << shown;
        EXPECT_NE(shown.find("Quit"), std::string::npos);
        EXPECT_NE(shown.find("Retry"), std::string::npos);
        EXPECT_EQ(shown.find("Default"), std::string::npos);
        EXPECT_EQ(testing_support::row_text(s, 3).find("Codigo"), std::string::npos)
            << "no grid drawn yet";
    }
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.rfind(text + "\nCalled from DBEDIT(0)  \n", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Fields, BrowseMissingField,
                         ::testing::Values("COD", "DESCRICAO", "PRECO", "QTD", "DATA"),
                         [](const auto& p) { return testing_support::identifier(p.param); });

TEST(BrowseTables, ControlBytesInTextStayCharactersInTheirCells) {
    // Escape, bell, carriage return, line feed, NUL, DEL and a CSI that
    // would clear a terminal's screen if it ever reached one raw.
    const std::string nasty("A\x01\x1b[2J\x07\r\n\x00\x7f"
                            "Z",
                            12);
    ProgramRun run;
    auto items = testing_support::numbered_items(20);
    items[18].descricao = nasty; // record 19, on row 18
    testing_support::write_items(run.dir().path(), items);
    auto r = run.run();
    ASSERT_EQ(r.waits.size(), 1u);
    const rt::Screen& s = r.waits[0];
    const std::string row = testing_support::row_bytes(s, 18);
    // Each byte as its picture, NUL as the blank the console shows for it.
    EXPECT_EQ(row.substr(18, 20), std::string("A\x01\x1b[2J\x07\r\n \x7f"
                                              "Z",
                                              12) +
                                      std::string(8, ' '));
    const std::string plain = testing_support::row_bytes(s, 17);
    for (int col : {15, 16, 17, 38, 39, 40, 51, 52, 53, 57, 58, 59})
        EXPECT_EQ(row[static_cast<std::size_t>(col)], plain[static_cast<std::size_t>(col)]) << col;
    EXPECT_EQ(row.substr(41), plain.substr(41)
                                  .replace(0, 10, "     28.50")
                                  .replace(13, 3, " 19")
                                  .replace(19, 10, "08/20/2024"));
    EXPECT_EQ(row.substr(0, 15), "             19");
}

TEST(BrowseTables, NoTableInUseReturnsAtOnceWithoutDrawing) {
    ProgramRun run; // no ITENS.dbf: the open fails, Default goes on
    run.keys({'D'});
    auto r = run.run();
    EXPECT_FALSE(r.script_exhausted) << "the browse waited for a key";
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 1u) << "only the open error's alert waited";
    EXPECT_EQ(testing_support::row_text(r.waits[0], 3).find("Codigo"), std::string::npos);
}

// Keys typed while the grid redraws cut the redraw short: three pages up
// typed together draw the grid once, for the last page only, where keys
// typed one at a time draw every page on the way.
TEST(BrowseRedraw, KeysTypedAheadInterruptTheRedraw) {
    auto pages_up = [](bool together) {
        ProgramRun run;
        testing_support::write_items(run.dir().path(), testing_support::numbered_items(60));
        if (together)
            run.batch({key::PgUp, key::PgUp, key::PgUp});
        else
            run.keys({key::PgUp, key::PgUp, key::PgUp});
        return run.run();
    };
    auto ahead = pages_up(true);
    ASSERT_EQ(ahead.waits.size(), 2u);
    const rt::Screen& from = ahead.waits[0];
    const rt::Screen& to = ahead.waits[1];
    EXPECT_EQ(codes(to), range(1, 15));
    EXPECT_EQ(highlight(to), (Highlight{19, 1}));
    EXPECT_EQ(status(to), "Mod_1: 0 Mod_2: 1 Campo: COD");
    // The drawing on the way: the cells that differ at the end, and the
    // current cell shown plain for the callback and highlighted again (6
    // cells each way).
    const auto written = ahead.cells_drawn[1] - ahead.cells_drawn[0];
    EXPECT_LE(written, static_cast<std::uint64_t>(cells_differing(from, to) + 12));

    auto each = pages_up(false);
    ASSERT_EQ(each.waits.size(), 4u);
    EXPECT_EQ(testing_support::screen_diff(each.waits[3], to), "");
    EXPECT_GT(each.cells_drawn[3] - each.cells_drawn[0], 2 * written)
        << "one key at a time draws each page";
}

TEST(BrowseRedraw, EscapeTypedDuringARedrawEndsAtOnce) {
    ProgramRun run;
    testing_support::write_items(run.dir().path(), testing_support::numbered_items(60));
    run.batch({key::PgUp, key::PgUp, 27});
    auto r = run.run();
    EXPECT_FALSE(r.script_exhausted);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.waits.size(), 1u);
}

} // namespace
