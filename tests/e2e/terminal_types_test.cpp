// The built program on every terminal type the driver is meant for, read
// back through a terminal emulator: the frame with its box characters and
// highlight, a key's answer in one write, the line-drawing set where the
// box characters cannot go in UTF-8, the screen given back at the end; and
// the start-up message that names the system's reason when the terminal
// cannot be set up.
#include "e2e/items_table.hpp"
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"

#include "support/case_names.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace e2e {
namespace {

const std::string kIdleStatus = "Mod_1: 0 Mod_2: 1 Campo: COD";

struct TermCase {
    std::string term;
    bool colours;          // the highlight shows as its colours, else as bold
    bool alternate_screen; // the screen before the run comes back
    bool hides_cursor;     // the description can hide the cursor
    // Every byte after ESC in the grid: the attributes, the cursor and
    // unmarked pastes given back, then the terminal's own screen or a
    // cleared one; the screen the run ended on, which that replaces, is not
    // sent.
    std::string way_out;
};

std::ostream& operator<<(std::ostream& o, const TermCase& c) { return o << c.term; }

// The grid row whose code column is highlighted, or -1.
int highlighted_row(const PtyTerminal& t, bool colours) {
    for (int r = 5; r <= 19; ++r) {
        const ShownCell c = t.cell(r, 12);
        if (colours ? c.bg == 4 : c.bold) return r;
    }
    return -1;
}

class TerminalType : public ::testing::TestWithParam<TermCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(find_program(bin_));
        write_items_table(dir_.path());
    }
    Launch launch() const {
        Launch l;
        l.cwd = dir_.path();
        l.term = GetParam().term;
        return l;
    }
    std::string bin_;
    TempDir dir_;
};

TEST_P(TerminalType, ShowsTheFrameAnswersInOneWriteAndGivesTheScreenBack) {
    const TermCase& c = GetParam();
    PtyTerminal t(bin_, launch());
    ASSERT_TRUE(t.wait_until([&](const PtyTerminal& s) {
        return status_line(s) == kIdleStatus && highlighted_row(s, c.colours) == 19;
    })) << t.screen_text()
        << t.error_output();
    EXPECT_NE(t.row_text(0).find("Varneli altera coluna"), std::string::npos) << t.row_text(0);
    EXPECT_NE(t.row_text(4).find("═╤═"), std::string::npos) << t.row_text(4);
    EXPECT_NE(t.row_text(19).find("Lâmpada fluorescente"), std::string::npos) << t.row_text(19);
    // The whole first frame, the terminal's set-up with it, in one write.
    EXPECT_EQ(t.write_calls(), 1u);

    t.send(xterm::Up);
    ASSERT_TRUE(t.wait_until([&](const PtyTerminal& s) {
        return highlighted_row(s, c.colours) == 18;
    })) << t.screen_text();
    EXPECT_EQ(t.write_calls(), 2u) << "one write for the Up";

    // The edit field opens and closes with the cursor shown and hidden in
    // the same write as the cells.
    if (c.hides_cursor) {
        t.send(xterm::Enter);
        ASSERT_TRUE(t.wait_until([](const PtyTerminal& s) { return s.cursor_visible(); }))
            << t.screen_text();
        EXPECT_EQ(t.write_calls(), 3u) << "one write for the field's opening";
        t.send(xterm::Esc);
        ASSERT_TRUE(t.wait_until([](const PtyTerminal& s) { return !s.cursor_visible(); }))
            << t.screen_text();
        EXPECT_EQ(t.write_calls(), 4u) << "one write for the field's closing";
    }

    const std::size_t before_esc = t.bytes_received();
    t.send(xterm::Esc);
    EXPECT_TRUE(ended_with(t, 0));
    EXPECT_EQ(t.received().substr(before_esc), c.way_out);
    EXPECT_FALSE(t.screen_contains("Varneli")) << t.screen_text();
    EXPECT_TRUE(t.cursor_visible());
    if (c.alternate_screen) {
        for (int col = 0; col < t.cols(); ++col) EXPECT_EQ(t.cell(0, col).bg, kDefaultColor) << col;
    }
}

const TermCase kTerms[] = {
    {"xterm-256color", true, true, true,
     "\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[?2004l\x1b[?1049l\x1b[23;0;0t"},
    {"xterm", true, true, true, "\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[?2004l\x1b[?1049l\x1b[23;0;0t"},
    {"screen", true, true, true, "\x1b[m\x0f\x1b[34h\x1b[?25h\x1b[?1049l"},
    {"tmux", true, true, true, "\x1b[m\x0f\x1b[34h\x1b[?25h\x1b[?2004l\x1b[?1049l"},
    {"linux", true, false, true, "\x1b[m\x0f\x1b[?25h\x1b[?0c\x1b[H\x1b[J"},
    {"vt100", false, false, false, "\x1b[m\x0f\x1b[H\x1b[J"},
    {"ansi", true, false, false, "\x1b[0;10m\x1b[H\x1b[J"},
};

INSTANTIATE_TEST_SUITE_P(Terms, TerminalType, ::testing::ValuesIn(kTerms),
                         testing_support::PrintedName());

// The program on the item table, in a pseudo-terminal of the default type.
class TerminalSetUp : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(find_program(bin));
        write_items_table(dir.path());
        l.cwd = dir.path();
    }
    std::string bin;
    TempDir dir;
    Launch l;
};

TEST_F(TerminalSetUp, BoxCharactersComeFromTheLineDrawingSetWhenAskedFor) {
    l.term = "vt100";
    l.env = {{"NCURSES_NO_UTF8_ACS", "1"}};
    PtyTerminal t(bin, l);
    ASSERT_TRUE(t.wait_until([](const PtyTerminal& s) { return status_line(s) == kIdleStatus; }))
        << t.screen_text() << t.error_output();
    // Double lines are single ones in the set; the letters stay UTF-8.
    EXPECT_NE(t.row_text(4).find("─┬─"), std::string::npos) << t.row_text(4);
    EXPECT_NE(t.row_text(20).find("─┴─"), std::string::npos) << t.row_text(20);
    EXPECT_NE(t.row_text(19).find("│ Lâmpada fluorescente"), std::string::npos) << t.row_text(19);
    t.send(xterm::Esc);
    EXPECT_TRUE(ended_with(t, 0));
}

TEST_F(TerminalSetUp, OutOfFileDescriptorsTheMessageSaysSo) {
    // Standard input, output and error and one more: the loader's opens fit,
    // the terminal's set-up does not.
    l.args = {"-c",
              "for fd in 3 4 5 6 7 8 9; do eval \"exec $fd>&-\"; done; ulimit -n 4 && exec \"$0\"",
              bin};
    PtyTerminal t("/bin/sh", l);
    EXPECT_TRUE(ended_with(t, 1));
    const std::string err = t.error_output();
    EXPECT_EQ(err.find("unknown terminal type"), std::string::npos) << err;
    EXPECT_EQ(err.rfind("varneli: ", 0), 0u) << err;
    EXPECT_NE(err.find(std::strerror(EMFILE)), std::string::npos) << err;
    EXPECT_EQ(t.bytes_received(), 0u) << "the terminal was left alone";
}

} // namespace
} // namespace e2e
