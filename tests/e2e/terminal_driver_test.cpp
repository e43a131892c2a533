// The built program in a pseudo-terminal, read back through a terminal
// emulator: what a 256-colour and an 8-colour terminal show of the frame,
// table bytes reaching the terminal only as glyphs, a lone ESC, the output
// budget, a small terminal and a resize, signals and a hang-up, the refusal
// to run without a terminal, and the terminal given back at the end. The
// grid's keys as xterm sends them are in the browse's own tests.
#include "e2e/items_table.hpp"
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

const std::string kTitle = "Varneli altera coluna - Marcos Varneli (11) 5584-2270";
const std::string kIdleStatus = "Mod_1: 0 Mod_2: 1 Campo: COD";

// Runtime colours.
constexpr int kBlack = 0, kBlue = 1, kRed = 4, kLightGrey = 7, kWhite = 15;

std::string centred(const std::string& text, int width) {
    const int free = width - static_cast<int>(text.size());
    return std::string(static_cast<std::size_t>(free / 2), ' ') + text +
           std::string(static_cast<std::size_t>(free - free / 2), ' ');
}

// Everything the terminal shows: every cell's character and colours, and
// whether the cursor is visible.
struct ShownScreen {
    std::vector<std::vector<ShownCell>> cells;
    bool cursor_visible = true;
};

ShownScreen shown_screen(const PtyTerminal& t) {
    ShownScreen s;
    s.cursor_visible = t.cursor_visible();
    for (int r = 0; r < t.rows(); ++r) {
        s.cells.emplace_back();
        for (int c = 0; c < t.cols(); ++c) s.cells.back().push_back(t.cell(r, c));
    }
    return s;
}

bool same_cell(const ShownCell& a, const ShownCell& b) {
    return a.text == b.text && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
           a.reverse == b.reverse;
}

// True when the terminal shows exactly `want`.
bool shows_screen(const PtyTerminal& t, const ShownScreen& want) {
    if (t.cursor_visible() != want.cursor_visible ||
        static_cast<int>(want.cells.size()) != t.rows())
        return false;
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            if (!same_cell(t.cell(r, c),
                           want.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]))
                return false;
    return true;
}

// The same screen with the highlight of the code column on another row:
// the two cells' colours change places, their characters stay.
ShownScreen with_highlight_moved(ShownScreen s, int from, int to) {
    for (int c = 9; c <= 14; ++c) {
        ShownCell& a = s.cells[static_cast<std::size_t>(from)][static_cast<std::size_t>(c)];
        ShownCell& b = s.cells[static_cast<std::size_t>(to)][static_cast<std::size_t>(c)];
        std::swap(a.fg, b.fg);
        std::swap(a.bg, b.bg);
        std::swap(a.bold, b.bold);
        std::swap(a.reverse, b.reverse);
    }
    return s;
}

// The grid row that holds the highlighted cell (bright white on red), or -1.
int highlighted_row(const PtyTerminal& t) {
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            if (t.cell(r, c).bg == kRed) return r;
    return -1;
}

// The open error's alert is up whole: its buttons are drawn last.
bool alert_shown(const PtyTerminal& t) {
    return t.screen_contains("Open error: ITENS.dbf") && t.screen_contains("Quit") &&
           t.screen_contains("Retry") && t.screen_contains("Default");
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(find_program(bin_)); }

    Launch in_dir(int rows = 25, int cols = 80) const {
        Launch l;
        l.cwd = dir_.path();
        l.rows = rows;
        l.cols = cols;
        return l;
    }

    // The browse is up and waiting: its first status text is on the last row.
    void expect_browse_waiting(PtyTerminal& t) {
        ASSERT_TRUE(t.wait_until([](const PtyTerminal& s) {
            return status_line(s) == kIdleStatus;
        })) << t.screen_text()
            << t.error_output();
    }

    // After the end: the program's screen is gone, the terminal shows what
    // it showed before (an empty screen here) with the cursor visible.
    void expect_terminal_given_back(const PtyTerminal& t) {
        EXPECT_FALSE(t.screen_contains("Varneli")) << t.screen_text();
        EXPECT_TRUE(t.cursor_visible());
        for (int c = 0; c < t.cols(); ++c)
            EXPECT_EQ(t.cell(0, c).bg, kDefaultColor) << "column " << c;
    }

    std::string bin_;
    TempDir dir_;
};

TEST_F(Program, FrameAsA256ColourTerminalShowsIt) {
    write_items_table(dir_.path());
    PtyTerminal t(bin_, in_dir());
    expect_browse_waiting(t);

    EXPECT_EQ(t.row_text(0), centred(kTitle, 80));
    EXPECT_EQ(t.row_text(1), std::string(80, ' '));
    EXPECT_EQ(t.row_text(24), centred(kIdleStatus, 80));
    for (int c = 0; c < 80; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const ShownCell title = t.cell(0, c), bar = t.cell(1, c), status = t.cell(24, c);
        EXPECT_EQ(title.fg, kBlack);
        EXPECT_EQ(title.bg, kLightGrey);
        EXPECT_EQ(bar.fg, kWhite);
        EXPECT_EQ(bar.bg, kBlue);
        EXPECT_EQ(status.fg, kBlack);
        EXPECT_EQ(status.bg, kLightGrey);
        EXPECT_FALSE(title.bold || bar.bold || status.bold || title.reverse || bar.reverse);
    }

    // Box drawing and accented text arrive as their glyphs.
    EXPECT_NE(t.row_text(4).find("═╤═"), std::string::npos) << t.row_text(4);
    EXPECT_NE(t.row_text(20).find("═╧═"), std::string::npos) << t.row_text(20);
    EXPECT_NE(t.row_text(19).find(" │ "), std::string::npos) << t.row_text(19);
    EXPECT_NE(t.row_text(19).find("Lâmpada fluorescente"), std::string::npos) << t.row_text(19);
    // The grid opens on its last record, highlighted; the cursor is hidden.
    EXPECT_EQ(highlighted_row(t), 19) << t.screen_text();
    EXPECT_FALSE(t.cursor_visible());
    // Rows 2 and 21-23 stay as cleared: light grey on black.
    for (int r : {2, 21, 22, 23}) {
        EXPECT_EQ(t.row_text(r), std::string(80, ' '));
        EXPECT_EQ(t.cell(r, 40).fg, kLightGrey);
        EXPECT_EQ(t.cell(r, 40).bg, kBlack);
    }

    t.send(xterm::Esc);
    EXPECT_TRUE(ended_with(t, 0));
}

TEST_F(Program, ControlBytesInTheTableShowAsGlyphs) {
    // Bytes that a terminal would obey (ESC [ 2 J clears it, BEL rings, CR
    // and LF move the cursor, 0x9B is an 8-bit CSI) shown as their pictures.
    write_items_table(dir_.path(), 20,
                      "A\x1b[2J\x07\x0d\x0a\x9b"
                      "B");
    PtyTerminal t(bin_, in_dir());
    expect_browse_waiting(t);

    EXPECT_NE(t.row_text(19).find("A←[2J•♪◙¢B"), std::string::npos) << t.row_text(19);
    // The layout is untouched: the separators stand where the row above has them.
    for (int c = 0; c < 80; ++c)
        EXPECT_EQ(t.cell(19, c).text == "│", t.cell(18, c).text == "│") << "column " << c;
    EXPECT_EQ(t.row_text(0), centred(kTitle, 80));
    t.send(xterm::Esc);
    EXPECT_TRUE(ended_with(t, 0));
}

TEST_F(Program, LoneEscEndsTheBrowseWithNoFurtherKey) {
    write_items_table(dir_.path());
    PtyTerminal t(bin_, in_dir());
    expect_browse_waiting(t);

    // ESC with nothing after it: a program that waited for the rest of an
    // escape sequence would never end here.
    t.send(xterm::Esc);
    EXPECT_TRUE(ended_with(t, 0));
    expect_terminal_given_back(t);
    EXPECT_EQ(t.error_output(), "");
}

// Each count holds the bytes of one answer: it is read once the screen
// that answer draws is shown whole, cell by cell.
TEST_F(Program, OutputStaysWithinItsBudget) {
    write_items_table(dir_.path());
    PtyTerminal t(bin_, in_dir());
    ASSERT_TRUE(t.wait_until([](const PtyTerminal& s) {
        return s.row_text(0) == centred(kTitle, 80) && s.cell(1, 79).bg == kBlue &&
               s.row_text(5).find("Item de teste 6") != std::string::npos &&
               s.row_text(20).find("═╧═") != std::string::npos && highlighted_row(s) == 19 &&
               status_line(s) == kIdleStatus && !s.cursor_visible();
    })) << t.screen_text()
        << t.error_output();
    EXPECT_LE(t.bytes_received(), 6u * 1024u) << "the first whole frame";
    const ShownScreen first = shown_screen(t);

    t.send(xterm::Up);
    const ShownScreen one_up = with_highlight_moved(first, 19, 18);
    ASSERT_TRUE(t.wait_until([&](const PtyTerminal& s) { return shows_screen(s, one_up); }))
        << t.screen_text();
    const std::size_t before = t.bytes_received();
    t.send(xterm::Down);
    ASSERT_TRUE(t.wait_until([&](const PtyTerminal& s) { return shows_screen(s, first); }))
        << t.screen_text();
    EXPECT_LE(t.bytes_received() - before, 400u) << "one Down on a full grid";

    t.send(xterm::Esc);
    EXPECT_TRUE(ended_with(t, 0));
}

TEST_F(Program, SmallTerminalClampsTheScreen) {
    write_items_table(dir_.path());
    PtyTerminal t(bin_, in_dir(20, 60));
    expect_browse_waiting(t);

    // Everything computed from the screen's size follows the terminal's.
    EXPECT_EQ(t.row_text(0), centred(kTitle, 60));
    EXPECT_EQ(t.row_text(1), std::string(60, ' '));
    EXPECT_EQ(t.row_text(19), centred(kIdleStatus, 60));
    for (int c = 0; c < 60; ++c) {
        EXPECT_EQ(t.cell(0, c).bg, kLightGrey) << c;
        EXPECT_EQ(t.cell(1, c).bg, kBlue) << c;
        EXPECT_EQ(t.cell(19, c).bg, kLightGrey) << c;
    }
    // The grid's region ends one column before the right edge.
    EXPECT_EQ(t.cell(4, 1).text, "═");
    EXPECT_EQ(t.cell(4, 58).text, "═");
    EXPECT_EQ(t.cell(4, 59).text, " ");

    t.send(xterm::Esc);
    EXPECT_TRUE(ended_with(t, 0));
    expect_terminal_given_back(t);
}

TEST_F(Program, ResizeWhileRunningRepaints) {
    write_items_table(dir_.path());
    PtyTerminal t(bin_, in_dir());
    expect_browse_waiting(t);

    // Smaller: the top-left part of the screen, nothing broken.
    t.resize(12, 40);
    ASSERT_TRUE(t.wait_until([](const PtyTerminal& s) {
        return s.cell(1, 39).bg == kBlue && s.row_text(0) == centred(kTitle, 80).substr(0, 40);
    })) << t.screen_text();
    // Larger again: the whole screen is back, the status line included.
    t.resize(25, 80);
    ASSERT_TRUE(t.wait_until([](const PtyTerminal& s) {
        return s.row_text(24) == centred(kIdleStatus, 80) && s.row_text(0) == centred(kTitle, 80);
    })) << t.screen_text();
    EXPECT_EQ(highlighted_row(t), 19);
    EXPECT_EQ(t.cell(1, 79).bg, kBlue);

    t.send(xterm::Esc);
    EXPECT_TRUE(ended_with(t, 0));
}

TEST_F(Program, EightColourTerminalShowsBrightAsBold) {
    write_items_table(dir_.path());
    Launch l = in_dir();
    l.term = "xterm";
    PtyTerminal t(bin_, l);
    expect_browse_waiting(t);

    const ShownCell title = t.cell(0, 40), bar = t.cell(1, 40);
    EXPECT_EQ(title.fg, kBlack);
    EXPECT_EQ(title.bg, kLightGrey);
    EXPECT_FALSE(title.bold);
    EXPECT_EQ(bar.fg, kLightGrey);
    EXPECT_TRUE(bar.bold);
    EXPECT_EQ(bar.bg, kBlue);
    EXPECT_EQ(highlighted_row(t), 19);

    t.send(xterm::Esc);
    EXPECT_TRUE(ended_with(t, 0));
}

TEST_F(Program, MissingTableAlertAndQuit) {
    // No ITENS.dbf: the open error's alert, then Quit chosen by its letter.
    PtyTerminal t(bin_, in_dir());
    ASSERT_TRUE(t.wait_until(alert_shown)) << t.screen_text() << t.error_output();
    EXPECT_TRUE(t.screen_contains("Error DBFNTX/1001  Open error: ITENS.dbf")) << t.screen_text();
    EXPECT_TRUE(t.screen_contains("(DOS Error 2)")) << t.screen_text();
    // Framed in box-drawing lines, as the grid is.
    EXPECT_TRUE(t.screen_contains("┌──────")) << t.screen_text();
    EXPECT_TRUE(t.screen_contains("│ Error DBFNTX/1001")) << t.screen_text();
    EXPECT_TRUE(t.screen_contains("└──────")) << t.screen_text();
    t.send("q");
    EXPECT_TRUE(ended_with(t, 1));
    const std::string err = t.error_output();
    EXPECT_NE(err.find("Error DBFNTX/1001  Open error: ITENS.dbf (DOS Error 2)"), std::string::npos)
        << err;
    EXPECT_NE(err.find("Called from"), std::string::npos) << err;
    // The error stream is plain text, written after the terminal came back.
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    expect_terminal_given_back(t);
}

TEST_F(Program, SecondInstanceOnALockedTableIsTold) {
    write_items_table(dir_.path());
    PtyTerminal first(bin_, in_dir());
    expect_browse_waiting(first);

    // The table is held by the first: the second says so and offers Retry.
    PtyTerminal second(bin_, in_dir());
    ASSERT_TRUE(second.wait_until(alert_shown)) << second.screen_text() << second.error_output();
    EXPECT_TRUE(second.screen_contains("Error DBFNTX/1001  Open error: ITENS.dbf"))
        << second.screen_text();
    EXPECT_TRUE(second.screen_contains("(DOS Error 32)")) << second.screen_text();
    second.send("q");
    EXPECT_TRUE(ended_with(second, 1));
    const std::string err = second.error_output();
    EXPECT_NE(err.find("Error DBFNTX/1001  Open error: ITENS.dbf (DOS Error 32)"),
              std::string::npos)
        << err;

    // The first goes on undisturbed.
    first.send(xterm::Up);
    ASSERT_TRUE(first.wait_until([](const PtyTerminal& s) { return highlighted_row(s) == 18; }))
        << first.screen_text();
    first.send(xterm::Esc);
    EXPECT_TRUE(ended_with(first, 0));
}

TEST_F(Program, TerminateSignalGivesTheTerminalBack) {
    write_items_table(dir_.path());
    PtyTerminal t(bin_, in_dir());
    expect_browse_waiting(t);
    ASSERT_EQ(::kill(t.pid(), SIGTERM), 0);
    EXPECT_TRUE(ended_with(t, 128 + SIGTERM));
    expect_terminal_given_back(t);
}

TEST_F(Program, HangUpEndsTheRun) {
    write_items_table(dir_.path());
    PtyTerminal t(bin_, in_dir());
    expect_browse_waiting(t);
    // The window closes: the program must end, not spin on a dead input.
    t.hang_up();
    EXPECT_TRUE(ended_with(t, 128 + SIGHUP));
}

TEST_F(Program, RefusesToRunWithoutATerminal) {
    write_items_table(dir_.path());
    const PlainRun run = run_without_terminal(bin_, {}, dir_.path());
    ASSERT_TRUE(ended_with(run, 1)) << "the program must not wait for a terminal";
    EXPECT_NE(run.err.find("standard input is not a terminal"), std::string::npos) << run.err;
    // Nothing for a terminal was sent anywhere.
    EXPECT_EQ(run.out, "");
}

TEST_F(Program, RefusesToRunWithOutputNotATerminal) {
    write_items_table(dir_.path());
    Launch l = in_dir();
    l.output_to_file = true;
    PtyTerminal t(bin_, l);
    EXPECT_TRUE(ended_with(t, 1));
    EXPECT_NE(t.error_output().find("standard output is not a terminal"), std::string::npos)
        << t.error_output();
    EXPECT_EQ(t.standard_output(), "");
    // The terminal it was started from was left alone.
    EXPECT_EQ(t.bytes_received(), 0u);
}

} // namespace
} // namespace e2e
