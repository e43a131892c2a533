// The terminal writer's bytes read back through a terminal emulator, as the
// screen a user sees: a first frame and a Down on a 256-colour terminal
// (xterm-256color; tmux-256color and screen-256color, whose very visible
// cursor string does not show a hidden cursor by itself), on one without colours or a
// hidden cursor (vt100) and on two of eight colours (linux; ansi, whose wrap
// does not wait at the last column), and on terminals made for the tests
// (tests/terminfo), each lacking what one of the writer's paths depends on;
// then the edit's cursor, normal and in insert mode, with the box characters
// in UTF-8 and from the line-drawing set; a Down within its byte budget; the
// bottom-right cell written without scrolling; a first frame over what the
// terminal showed before; the terminal's own attributes and cursor given
// back; which descriptions can show a highlight at all.
#include "e2e/emulator.hpp"
#include "term/shown_frame.hpp"
#include "term/tty/frame_writer.hpp"
#include "term/tty/glyphs.hpp"
#include "term/tty/terminal_description.hpp"
#include "text/utf8.hpp"

#include "support/case_names.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using rt::attr_of;
using rt::CursorShape;
using rt::Screen;
using rt::tty::GlyphSet;

constexpr int kRows = 25, kCols = 80;
const rt::Attr kTitle = attr_of(0, 7), kBar = attr_of(15, 1), kGrid = attr_of(7, 0),
               kHighlight = attr_of(15, 4);

// The browse's frame in small: title, bar, the grid's rules and records
// with an accented name, each record's row its own, the highlight on
// `highlighted`, the status line; the first row shows record `first`.
Screen browse_frame(int highlighted, int first = 16) {
    Screen s(kRows, kCols);
    s.fill(0, 0, 0, kCols - 1, kTitle);
    s.write(0, 13, "Varneli altera coluna", kTitle);
    s.fill(1, 0, 1, kCols - 1, kBar);
    std::string rule(78, '\xCD'); // ═
    rule[15] = '\xD1';            // ╤
    s.write(4, 1, rule, kGrid);
    rule[15] = '\xCF'; // ╧
    s.write(20, 1, rule, kGrid);
    auto record = [first](int row) { return std::to_string(first + row - 5); };
    // Rows as distinct as a shop's items.
    static const char* const names[] = {"L\x83mpada fluorescente", "Parafuso sextavado",
                                        "Cola de contato",         "Fita isolante preta",
                                        "Trena de a\x87o",         "Disjuntor bipolar",
                                        "Broca para concreto"};
    for (int r = 5; r <= 19; ++r) {
        const int n = first + r - 5;
        s.write(r, 13, record(r), kGrid);
        s.write(r, 16, "\xB3 " + std::string(names[n % 7]) + " " + std::to_string(n * 37 % 1000),
                kGrid); // │ Lâmpada
        s.write(r, 50, "\xB3 " + std::to_string(n * 131 % 997) + ",50", kGrid);
    }
    s.write(highlighted, 9, "    " + record(highlighted), kHighlight);
    s.fill(24, 0, 24, kCols - 1, kTitle);
    s.write(24, 26, "Mod_1: 0 Mod_2: 1 Campo: COD", kTitle);
    s.set_cursor_shape(CursorShape::None);
    return s;
}

struct Case {
    std::string name;
    const char* term;
    GlyphSet glyphs;
};

std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

// The glyph a user sees for a byte: the line-drawing set has single lines
// only.
std::string seen_glyph(char32_t c, GlyphSet set) {
    static const std::map<char32_t, std::string> single = {
        {U'═', "─"}, {U'╤', "┬"}, {U'╧', "┴"}, {U'│', "│"}};
    if (set != GlyphSet::Utf8 && single.count(c) != 0) return single.at(c);
    std::string out;
    rt::append_utf8(out, c);
    return out;
}

class FrameWriterOnATerminal : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
        // The made-up descriptions first, then the system's.
        ::unsetenv("TERMINFO");
        ::setenv("TERMINFO_DIRS", VARNELI_MADE_UP_TERMINFO ":", 1);
        const Case& c = GetParam();
        d_ = rt::tty::load_description(c.term, STDERR_FILENO);
        writer_ = rt::tty::FrameWriter(d_, rt::tty::Glyphs(c.glyphs, d_));
        frame_.allow_shifts(writer_.shift_cost(kRows).value_or(-1));
        std::string enter;
        writer_.enter(enter);
        emulator_.feed(enter);
    }

    // One show: what the writer sends for the screen, into the emulator.
    std::string show(const Screen& s) {
        std::string out;
        writer_.write(frame_.take(s, kRows, kCols), s, kRows, kCols, out);
        emulator_.feed(out);
        return out;
    }

    // Every cell as the user sees it: the glyph, and its colours on a
    // colour terminal (bright foregrounds as bold on eight colours), or
    // bold and reverse on one without.
    void expect_shown(const Screen& s, int rows = kRows) {
        const rt::tty::Palette palette = writer_.palette();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c) {
                SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
                const rt::Cell& want = s.at(r, c);
                const e2e::ShownCell got = emulator_.cell(r, c);
                ASSERT_EQ(got.text, seen_glyph(want.ch, GetParam().glyphs));
                if (palette == rt::tty::Palette::Sixteen) {
                    ASSERT_EQ(got.fg, rt::fg_of(want.attr));
                    ASSERT_EQ(got.bg, rt::bg_of(want.attr));
                } else if (palette == rt::tty::Palette::Eight) {
                    ASSERT_EQ(got.fg, rt::fg_of(want.attr) & 7);
                    ASSERT_EQ(got.bold, (rt::fg_of(want.attr) & 8) != 0);
                    ASSERT_EQ(got.bg, rt::bg_of(want.attr));
                } else {
                    ASSERT_EQ(got.reverse, rt::bg_of(want.attr) == 7);
                    ASSERT_EQ(got.bold, rt::fg_of(want.attr) == 15);
                }
            }
    }

    rt::tty::TerminalDescription d_;
    rt::tty::FrameWriter writer_;
    rt::ShownFrame frame_;
    e2e::Emulator emulator_{kRows, kCols};
};

TEST_P(FrameWriterOnATerminal, AFirstFrameAndADownShowAsTheScreen) {
    const Screen first = browse_frame(18);
    show(first);
    expect_shown(first);
    if (!d_[rt::tty::Cap::civis].empty()) { EXPECT_FALSE(emulator_.cursor_visible()); }

    const Screen down = browse_frame(19);
    const std::string bytes = show(down);
    expect_shown(down);
    if (std::string(GetParam().term) == "xterm-256color") { EXPECT_LE(bytes.size(), 45u) << bytes; }

    // The edit field's cursor: shown where the screen has it.
    Screen editing = down;
    editing.set_cursor_shape(CursorShape::Normal);
    editing.set_cursor(19, 10);
    show(editing);
    EXPECT_TRUE(emulator_.cursor_visible());
    EXPECT_EQ(emulator_.cursor_row(), 19);
    EXPECT_EQ(emulator_.cursor_col(), 10);

    // Back in the grid, then an edit in insert mode: from the hidden cursor
    // straight to the very visible one.
    show(down);
    if (!d_[rt::tty::Cap::civis].empty()) { EXPECT_FALSE(emulator_.cursor_visible()); }
    Screen inserting = down;
    inserting.set_cursor_shape(CursorShape::Insert);
    inserting.set_cursor(19, 12);
    show(inserting);
    EXPECT_TRUE(emulator_.cursor_visible()) << "the insert cursor";
    EXPECT_EQ(emulator_.cursor_row(), 19);
    EXPECT_EQ(emulator_.cursor_col(), 12);
}

// The grid scrolled, as the browse does it and more: the rows shifted on
// the terminal where it can, repainted where it cannot, show as the screen.
TEST_P(FrameWriterOnATerminal, ScrolledRowsShowAsTheScreen) {
    Screen s = browse_frame(19, 1);
    show(s);
    auto whole_screen_up = [](Screen& screen, int by) {
        Screen up(kRows, kCols);
        for (int r = 0; r + by < kRows; ++r)
            for (int c = 0; c < kCols; ++c) up.put(r, c, screen.at(r + by, c));
        for (int c = 0; c < kCols; ++c)
            up.put(kRows - 1, c, {static_cast<char32_t>('a' + c % 26), kTitle});
        up.set_cursor_shape(CursorShape::None);
        screen = up;
    };
    struct Step {
        const char* what;
        std::function<void(Screen&)> make;
    };
    const Step steps[] = {
        {"Down on the last row", [](Screen& screen) { screen = browse_frame(19, 2); }},
        {"three more at once", [](Screen& screen) { screen = browse_frame(19, 5); }},
        {"Up on the top row", [](Screen& screen) { screen = browse_frame(5, 4); }},
        {"two rows down with the highlight", [](Screen& screen) { screen = browse_frame(7, 2); }},
        {"the whole screen up by two", [&](Screen& screen) { whole_screen_up(screen, 2); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.make(s);
        show(s);
        expect_shown(s);
    }
}

TEST_P(FrameWriterOnATerminal, TheBottomRightCellDoesNotScroll) {
    Screen s = browse_frame(18);
    s.put(kRows - 1, kCols - 1, {'Z', kTitle});
    show(s);
    expect_shown(s);
    if (d_.auto_margins && !d_.wrap_waits) {
        // There the terminal moves on to the next row as soon as a cell is
        // written into the last column, and at the bottom it scrolls; the
        // emulator's wrap waits for the next character, so one more shows
        // whether the bottom-right cell was written with the margins on.
        emulator_.feed("!");
        expect_shown(s, kRows - 1);
    }
}

TEST_P(FrameWriterOnATerminal, AFirstFrameCoversWhatTheTerminalShowedBefore) {
    emulator_.feed("\x1b[H" + std::string(kRows * kCols - 1, 'x'));
    const Screen first = browse_frame(18);
    show(first);
    expect_shown(first);
}

TEST_P(FrameWriterOnATerminal, ASmallerScreenLeavesTheRestOfTheTerminalBlank) {
    emulator_.feed("\x1b[H" + std::string(kRows * kCols - 1, 'x'));
    Screen small(kRows - 5, kCols - 20);
    small.write(0, 0, "Varneli", kTitle);
    small.set_cursor_shape(CursorShape::None);
    std::string out;
    writer_.write(frame_.take(small, kRows, kCols), small, kRows, kCols, out);
    emulator_.feed(out);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            const bool inside = r < small.rows() && c < small.cols();
            ASSERT_EQ(emulator_.cell(r, c).text,
                      inside ? seen_glyph(small.at(r, c).ch, GetParam().glyphs) : " ");
        }
}

TEST_P(FrameWriterOnATerminal, LeavingGivesTheTerminalsOwnAttributesAndCursorBack) {
    Screen s = browse_frame(18);
    s.set_cursor_shape(CursorShape::Insert);
    s.set_cursor(3, 3);
    show(s);
    std::string leave;
    writer_.leave(leave);
    leave += "x"; // the next program's text
    emulator_.feed(leave);
    EXPECT_TRUE(emulator_.cursor_visible());
    const e2e::ShownCell after = emulator_.cell(emulator_.cursor_row(), emulator_.cursor_col() - 1);
    EXPECT_EQ(after.text, "x");
    EXPECT_EQ(after.fg, e2e::kDefaultColor);
    EXPECT_EQ(after.bg, e2e::kDefaultColor);
    EXPECT_FALSE(after.bold || after.reverse);
    EXPECT_FALSE(emulator_.screen_contains("Varneli"));
}

const Case kCases[] = {
    {"xterm-256color in UTF-8", "xterm-256color", GlyphSet::Utf8},
    {"xterm-256color with the line-drawing set", "xterm-256color", GlyphSet::Utf8LineDrawing},
    {"vt100 in UTF-8", "vt100", GlyphSet::Utf8},
    {"screen in UTF-8", "screen", GlyphSet::Utf8},
    {"vt100 with the line-drawing set", "vt100", GlyphSet::Utf8LineDrawing},
    {"linux with the line-drawing set", "linux", GlyphSet::Utf8LineDrawing},
    {"ansi in UTF-8", "ansi", GlyphSet::Utf8},
    {"tmux-256color in UTF-8", "tmux-256color", GlyphSet::Utf8},
    {"screen-256color in UTF-8", "screen-256color", GlyphSet::Utf8},
    {"made up, automatic margins, a wrap that does not wait, insert", "vtest-am-insert",
     GlyphSet::Utf8},
    {"made up, automatic margins, a wrap that does not wait, margins switched off",
     "vtest-am-margins", GlyphSet::Utf8},
    {"made up, no clear", "vtest-no-clear", GlyphSet::Utf8},
};

INSTANTIATE_TEST_SUITE_P(Terminals, FrameWriterOnATerminal, ::testing::ValuesIn(kCases),
                         testing_support::PrintedName());

// Where neither colours nor bold nor reverse video exist, the highlighted
// cell looks like every other: the browse then shows the cursor on it.
TEST(FrameWriterHighlight, ShowsWhereTheDescriptionHasColoursBoldOrReverse) {
    const struct {
        const char* term;
        bool shows;
    } cases[] = {
        {"xterm-256color", true}, {"linux", true}, {"vt100", true}, {"sun", true}, {"vt52", false},
    };
    for (const auto& c : cases) {
        const auto d = rt::tty::load_description(c.term, STDERR_FILENO);
        const rt::tty::FrameWriter writer(d, rt::tty::Glyphs(GlyphSet::Utf8, d));
        EXPECT_EQ(writer.shows_highlight(), c.shows) << c.term;
    }
}

TEST(TerminalDescription, AnUnknownTypeIsNamed) {
    try {
        rt::tty::load_description("no-such-terminal-type", STDERR_FILENO);
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unknown terminal type \"no-such-terminal-type\"");
    }
}

// Out of file descriptors, the library finds no description either: the
// message names the system's reason, not an unknown type.
TEST(TerminalDescription, ADescriptionThatCannotBeOpenedNamesTheReason) {
    struct rlimit found {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &found), 0);
    struct rlimit few = found;
    few.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    std::vector<int> held;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
    // The error is looked at only once the descriptors are back: the
    // sanitizers' own checks of it need one.
    std::exception_ptr error;
    try {
        rt::tty::load_description("xterm-256color", STDERR_FILENO);
    } catch (...) { error = std::current_exception(); }
    for (int fd : held) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &found);
    std::string message;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::runtime_error& e) { message = e.what(); }
    EXPECT_EQ(message, "the description of terminal type \"xterm-256color\" cannot be read: " +
                           std::string(std::strerror(EMFILE)));
}

} // namespace
