// What the cell edit leaves in ITENS.dbf, seen through the whole program:
// an accepted edit changes that field's bytes of that record and nothing
// else of the file (header included); ESC and the empty table's blank row
// change nothing; a value the field cannot hold raises the width error,
// whose Default keeps the field as it was and whose Quit ends with the call
// trace and exit code 1, and keys typed ahead never answer it; and an independent reader reads the
// new value. (A disk that fails the write: write_failure_test.cpp.)
#include "edit_screens.hpp"
#include "support/key_script.hpp"

#include "dbf/workspace.hpp"
#include "term/keys.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace browse_screens;
using namespace edit_screens;
using namespace testing_support;
namespace key = rt::key;

constexpr int kRow = 19; // record 20 of 20, where the grid opens

std::vector<int> to_column(int column) {
    return std::vector<int>(static_cast<std::size_t>(column - 1), key::Right);
}

struct Written {
    const char* name;
    int column;
    std::vector<int> keys; // typed in the edit
    std::string bytes;     // the field's bytes on disk afterwards
};

std::ostream& operator<<(std::ostream& o, const Written& c) { return o << c.name; }

class EditWritten : public ::testing::TestWithParam<Written> {};

TEST_P(EditWritten, OnlyThatFieldsBytesChange) {
    const Written& c = GetParam();
    ProgramRun run;
    const auto path = write_items(run.dir().path(), numbered_items(20));
    const std::string before = file_bytes(path);
    for (int k : to_column(c.column) + std::vector{key::Enter} + c.keys + std::vector{key::Esc})
        run.batch({k});
    auto r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_FALSE(r.script_exhausted);
    const std::string after = file_bytes(path);
    const Range field = field_range(items_layout(), 20, static_cast<std::size_t>(c.column - 1));
    expect_only_field_changed(before, after, field, c.bytes);
}

// On disk, numbers are right-aligned, text is left-aligned and padded with blanks, and a date is
// eight digits with the year first: 12/31/2025 is stored as 20251231. Novo overwrites only the
// Item of "Item 20", which leaves "Novo 20" and 23 blanks. Byte 0x82 is é in code page 437 and
// takes one position, so 11 characters and 19 blanks make up the 30.
INSTANTIATE_TEST_SUITE_P(
    Columns, EditWritten,
    ::testing::Values(Written{"code", 1, typed("7") + std::vector{key::Enter}, "    7"},
                      Written{"description", 2, typed("Novo") + std::vector{key::Enter},
                              "Novo 20" + std::string(23, ' ')},
                      Written{"description_with_cp437_letters", 2,
                              typed("P\x82 de cabra") + std::vector{key::CtrlY, key::Enter},
                              "P\x82 de cabra" + std::string(19, ' ')},
                      Written{"price", 3, typed("12.5") + std::vector{key::Enter}, "    12.50"},
                      Written{"negative_price_typed_to_its_end", 3, typed("-0,75"), "    -0.75"},
                      Written{"quantity", 4, typed("5") + std::vector{key::PgDn}, "  5"},
                      Written{"date", 5, typed("12312025"), "20251231"}),
    testing_support::PrintedName());

TEST(EditFile, EscInTheEditWritesNothing) {
    ProgramRun run;
    const auto path = write_items(run.dir().path(), numbered_items(20));
    const std::string before = file_bytes(path);
    run.keys({key::Enter, '7', key::Esc, key::Esc});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(file_bytes(path), before);
}

TEST(EditFile, TheEmptyTablesBlankRowStoresNothing) {
    ProgramRun run;
    const auto path = write_items(run.dir().path(), {});
    const std::string before = file_bytes(path);
    // The blank row takes the 7 and the ENTER like a real one, but there is no record to store it
    // in, and the file must not gain one either. The ESC then ends the program from the grid.
    run.keys({key::Enter, '7', key::Enter, key::Esc});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(file_bytes(path), before);
}

TEST(EditFile, WidthErrorDefaultKeepsTheFieldAsItWas) {
    ProgramRun run;
    const auto path = narrow_price_table(run.dir().path());
    const std::string before = file_bytes(path);
    // D picks Default by its first letter, and the ESC after it ends the program from the grid.
    for (int k : kTooWide + std::vector{'D', key::Esc}) run.batch({k});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const rt::Screen* found = first_screen(r, [](const rt::Screen& s) {
        return screen_text(s).find("Error DBFNTX/1021  Data width error: PRECO") !=
               std::string::npos;
    });
    ASSERT_NE(found, nullptr) << screen_text(r.final_screen);
    const rt::Screen& alert = *found;
    const std::string shown = screen_text(alert);
    EXPECT_NE(shown.find("Error DBFNTX/1021  Data width error: PRECO"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" Quit    Default "), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Retry"), std::string::npos);
    // Behind the alert the edit field has given up the focus.
    EXPECT_TRUE(coloured(alert, 5, 41, 3, kUnselected)) << "the field's colour after the edit";
    // The search goes on from the alert, because the grid was also waiting before the edit opened.
    const rt::Screen* grid_after = first_screen(r, grid_waiting, found);
    ASSERT_NE(grid_after, nullptr) << "the grid after Default";
    const rt::Screen& grid = *grid_after;
    EXPECT_EQ(cells(grid, 5, 41, 10), "      0.50") << "the grid shows the value the field kept";
    EXPECT_EQ(status(grid), "Mod_1: 0 Mod_2: 3 Campo: PRECO");
    EXPECT_EQ(file_bytes(path), before) << "nothing stored, no asterisks";
}

TEST(EditFile, WidthErrorQuitEndsWithTheTraceAndExitCode1) {
    // Both ways have to end alike: Q chosen in the alert, and a run under noalert(), for which no
    // answer is typed.
    for (bool alerts : {true, false}) {
        SCOPED_TRACE(alerts ? "Quit in the alert" : "no alert");
        ProgramRun run;
        const auto path = narrow_price_table(run.dir().path());
        const std::string before = file_bytes(path);
        for (int k : kTooWide) run.batch({k});
        if (alerts)
            run.batch({'Q'});
        else
            run.noalert();
        auto r = run.run();
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "Error DBFNTX/1021  Data width error: PRECO");
        // These are offsets into the error text, and their growing order shows the callers listed
        // innermost first. The line numbers of F_VOR and MAIN are left open because they move with
        // the program's source; DBEDIT is a runtime routine and stands at 0.
        const auto f_vor = r.err.find("\nCalled from F_VOR(");
        const auto dbedit = r.err.find("\nCalled from DBEDIT(0)  \n");
        const auto main = r.err.find("\nCalled from MAIN(");
        EXPECT_NE(f_vor, std::string::npos) << r.err;
        EXPECT_NE(dbedit, std::string::npos) << r.err;
        EXPECT_NE(main, std::string::npos) << r.err;
        EXPECT_LT(f_vor, dbedit);
        EXPECT_LT(dbedit, main);
        EXPECT_EQ(file_bytes(path), before);
    }
}

// One write of "999999.-9" and ENTER into the price edit: the ninth
// character ends the field with a value it cannot hold, and the ENTER typed
// with it was meant for the edit, not for the alert that opens. The alert
// waits with the bell, and the operator's own choice decides.
TEST(EditFile, KeysTypedBeforeTheAlertAreDroppedWithTheBell) {
    ProgramRun run;
    const auto path = write_items(run.dir().path(), numbered_items(20));
    const std::string before = file_bytes(path);
    run.keys({key::Right, key::Right, key::Enter});
    run.batch(typed("999999.-9") + std::vector{key::Enter});
    run.keys({'D', key::Esc});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto alert_shown = [](const rt::Screen& s) {
        return shows(s, "Error DBFNTX/1021  Data width error: PRECO");
    };
    const auto alerts = screens_where(r, alert_shown);
    ASSERT_EQ(alerts.size(), 1u) << screen_text(r.final_screen);
    const rt::Screen& alert = *alerts.front();
    EXPECT_TRUE(shows(alert, " Quit    Default ")) << screen_text(alert);
    EXPECT_EQ(color_at(alert, alert.cursor_row(), alert.cursor_col()), fg_bg(15, 1))
        << "Quit is still the chosen button";
    std::size_t alert_wait = 0;
    while (&r.waits[alert_wait] != &alert) ++alert_wait;
    EXPECT_EQ(run.driver().bells(), std::vector<std::size_t>{alert_wait})
        << "one bell as the alert opened, for the ENTER it dropped";
    const rt::Screen* grid_after = first_screen(r, grid_waiting, &alert);
    ASSERT_NE(grid_after, nullptr) << "the grid after Default";
    EXPECT_EQ(status(*grid_after), "Mod_1: 0 Mod_2: 3 Campo: PRECO");
    EXPECT_EQ(file_bytes(path), before) << "nothing stored";
}

// Where the terminal shows no colours, the chosen button is told by the
// cursor on its first letter; Right moves both.
TEST(EditFile, WithoutAHighlightTheCursorStandsOnTheChosenButton) {
    ProgramRun run;
    run.driver().set_shows_highlight(false);
    narrow_price_table(run.dir().path());
    for (int k : kTooWide + std::vector<int>{key::Right, 'D', key::Esc}) run.batch({k});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto alerts = screens_where(r, [](const rt::Screen& s) { return shows(s, " Quit "); });
    ASSERT_EQ(alerts.size(), 2u) << screen_text(r.final_screen);
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        const rt::Screen& a = *alerts[i];
        const std::string chosen = i == 0 ? "Quit" : "Default";
        const std::string row = row_bytes(a, a.cursor_row());
        EXPECT_EQ(a.cursor_shape(), rt::CursorShape::Normal);
        EXPECT_EQ(row.substr(static_cast<std::size_t>(a.cursor_col()), chosen.size()), chosen)
            << row;
    }
}

TEST(EditFile, AnIndependentReaderReadsTheNewValues) {
    // A missing reader fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
        FAIL() << "/usr/bin/python3 has no dbfread (scripts/setup installs python3-dbfread)";
    ProgramRun run;
    const auto path = write_items(run.dir().path(), numbered_items(20));
    // The keys walk through all five columns: ENTER opens the field, the value is typed, ENTER
    // accepts it and Right moves on. Ctrl+Y clears the rest of the description; without it, Café
    // typed over "Item 20" would keep the " 20". The date needs no ENTER, as its eighth digit ends
    // the edit, and the final ESC closes the program.
    const std::vector<int> keys =
        std::vector{key::Enter} + typed("77") + std::vector{key::Enter, key::Right, key::Enter} +
        typed("Caf\x82") + std::vector{key::CtrlY, key::Enter, key::Right, key::Enter} +
        typed("3,5") + std::vector{key::Enter, key::Right, key::Enter} + typed("9") +
        std::vector{key::Enter, key::Right, key::Enter} + typed("02292028") + std::vector{key::Esc};
    for (int k : keys) run.batch({k});
    auto r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const auto script = run.dir() / "read.py";
    // Python counts from 0, so [19] is record 20. repr puts quotes around the description, which
    // would make leftover characters or blanks visible.
    write_bytes(script, "import dbfread,sys\n"
                        "r=list(dbfread.DBF(sys.argv[1],encoding='cp437'))[19]\n"
                        "print(r['COD'],repr(r['DESCRICAO']),'%.2f'%r['PRECO'],r['QTD'],r['DATA']."
                        "isoformat(),sep='|')\n");
    const std::string cmd = "/usr/bin/python3 " + script.string() + " " + path.string();
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ASSERT_EQ(::pclose(p), 0) << out;
    // The stored byte 0x82 comes back as é, which is the two bytes c3 a9 in UTF-8.
    EXPECT_EQ(out, "77|'Caf\xc3\xa9'|3.50|9|2028-02-29\n");
}

} // namespace
