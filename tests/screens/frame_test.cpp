// The screen frame: title bar, blue bar and status line, and the cleared
// screen the program leaves when it ends.
#include "support/item_tables.hpp"
#include "support/program_run.hpp"

#include "routines.hpp"
#include "support/headless_driver.hpp"
#include "term/keys.hpp"
#include "term/output.hpp"
#include "term/terminal.hpp"
#include "text/cp437.hpp"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The title's 53 characters leave 27 blanks in 80 columns, 13 on the left and 14 on the right:
// when the blanks are odd in number, the extra one goes right.
constexpr const char* kTitleRow =
    "             Varneli altera coluna - Marcos Varneli (11) 5584-2270              ";
// Centred by the same rule: 25 characters leave 55 blanks, split 27 and 28.
constexpr const char* kHintRow =
    "                           <ENTER>altera   <ESC>sair                            ";

// The row must match over the screen's whole width, blanks included. The colour check stops at the
// first wrong cell, so a wrongly coloured row gives one failure and not one per column; the
// calling test still goes on to its next row.
void expect_row(const rt::Screen& s, int row, const std::string& text, const std::string& color) {
    EXPECT_EQ(row_text(s, row), text) << "row " << row;
    for (int c = 0; c < s.cols(); ++c)
        ASSERT_EQ(color_at(s, row, c), color) << "row " << row << " column " << c;
}

TEST(Frame, TitleBarBlueBarAndKeyHintAroundTheFirstAlert) {
    // With a field missing, the browse stops at its first read with an
    // alert: the frame MAIN drew before it, key hint included, is on screen.
    ProgramRun run;
    // QTD is the field left out; the other four item columns are there.
    tools::TableWriter t(
        {{"COD", 'N', 5, 0}, {"DESCRICAO", 'C', 30, 0}, {"PRECO", 'N', 9, 2}, {"DATA", 'D', 8, 0}});
    t.add({10LL, std::string("Parafuso"), 1.5, tools::Ymd{2024, 3, 1}});
    t.write((run.dir() / "ITENS.dbf").string());
    run.keys({'Q'});
    auto r = run.run();
    ASSERT_FALSE(r.waits.empty());
    const rt::Screen& s = r.waits[0];
    expect_row(s, 0, kTitleRow, "0/7");
    expect_row(s, 1, std::string(80, ' '), "15/1");
    // The row below the blue bar already has the plain screen colour, so the bar is one row high.
    expect_row(s, 2, std::string(80, ' '), "7/0");
    expect_row(s, 24, kHintRow, "0/7");
    EXPECT_EQ(r.exit_code, 1);
}

TEST(Frame, EscInTheGridLeavesAClearedScreenInLightGreyOnBlackAndExitCodeZero) {
    ProgramRun run;
    write_items(run.dir().path(), numbered_items(20));
    run.keys({rt::key::Esc});
    auto r = run.run();
    // The run must end by the ESC itself, not because the script ran out of keys.
    ASSERT_FALSE(r.script_exhausted);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.waits.size(), 1u) << "ESC ends the grid without another key wait";
    for (int row = 0; row < 25; ++row) {
        expect_row(r.final_screen, row, std::string(80, ' '), "7/0");
        // Compares the stored character, so a byte that merely looks blank, such as 0, fails here.
        for (int col = 0; col < 80; ++col)
            ASSERT_EQ(r.final_screen.at(row, col).ch, ' ') << row << "," << col;
    }
    EXPECT_EQ(r.final_screen.cursor_row(), 0);
    EXPECT_EQ(r.final_screen.cursor_col(), 0);
    EXPECT_EQ(r.final_screen.cursor_shape(), rt::CursorShape::Normal)
        << "the cursor shape comes back";
}

TEST(Frame, SmallerTerminalClampsTheScreenAndEverythingFollows) {
    // A 20 x 60 device cannot take 25 x 80: the screen is 20 x 60, the title
    // is centred over 60 columns and the status line is row 19.
    ProgramRun run({20, 60});
    tools::TableWriter t({{"COD", 'N', 5, 0}});
    t.write((run.dir() / "ITENS.dbf").string());
    run.keys({'Q'});
    auto r = run.run();
    ASSERT_FALSE(r.waits.empty());
    const rt::Screen& s = r.waits[0];
    ASSERT_EQ(s.rows(), 20);
    ASSERT_EQ(s.cols(), 60);
    // Over 60 columns the title leaves 7 blanks, 3 left and 4 right.
    expect_row(s, 0, "   Varneli altera coluna - Marcos Varneli (11) 5584-2270    ", "0/7");
    expect_row(s, 1, std::string(60, ' '), "15/1");
    expect_row(s, 19, "                 <ENTER>altera   <ESC>sair                  ", "0/7");
}

// The status line writer on its own: a fresh runtime with the headless driver.
class StatusLine : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse; the terminal takes the driver and
    // the Vm, so it must stay declared after both.
    rt::HeadlessDriver driver;
    rt::Vm vm;
    rt::Terminal term{driver, vm};
    void SetUp() override { varneli::register_routines(vm); }
    void say(std::vector<rt::Value> args) { vm.call("F_VOR_MSG", args); }
};

TEST_F(StatusLine, CentredBlackOnLightGreyAndTheCursorPutBack) {
    // A position away from both the top left corner and the status row, so a cursor that was not
    // put back shows.
    rt::SETPOS(7, 33);
    rt::SETCOLOR("0/7,15/3,,,15/2");
    say({rt::Value("Mod_1: 0 Mod_2: 1 Campo: COD")});
    auto& s = term.screen();
    // 28 characters leave 52 blanks, 26 on each side.
    expect_row(s, 24, std::string(26, ' ') + "Mod_1: 0 Mod_2: 1 Campo: COD" + std::string(26, ' '),
               "0/7");
    EXPECT_EQ(rt::ROW(), 7);
    EXPECT_EQ(rt::COL(), 33);
    // The setting reads back in letters: 0/7 as N/W, 15/3 as W+/BG, and each pair left empty as
    // N/N.
    EXPECT_EQ(rt::SETCOLOR(), "N/W,W+/BG,N/N,N/N,W+/G")
        << "the one write's colour leaves the setting alone";
}

TEST_F(StatusLine, NoArgumentBlanksTheRow) {
    // Text goes in first, so that the blanking has something to remove.
    say({rt::Value("something")});
    say({});
    expect_row(term.screen(), 24, std::string(80, ' '), "0/7");
}

TEST_F(StatusLine, LongTextCutAtTheRightEdgeWithoutScrolling) {
    rt::Screen& s = term.screen();
    // A marker in the top row: if the screen scrolled, it would move away.
    s.write(0, 0, "top row stays", rt::attr_of(7, 0));
    // 84 characters in all: column 79 takes the "b" and the last four, "cdef", are cut.
    std::string long_text(79, 'a');
    long_text += "bcdef";
    say({rt::Value(long_text)});
    EXPECT_EQ(row_text(s, 24), std::string(79, 'a') + "b");
    EXPECT_EQ(row_text(s, 0).substr(0, 13), "top row stays");
}

} // namespace
