// The screen catalogue on the Linux terminal driver: each case's program,
// the built binary, in a pseudo-terminal of the case's size and type, read
// back through libvterm; once its steps are done the whole screen must be
// its golden picture. scripts/update-screens writes the pictures instead.
#include "catalogue/case_folder.hpp"
#include "catalogue/cases.hpp"
#include "catalogue/golden_file.hpp"
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <unistd.h>

namespace catalogue {

// Test failure messages print the parameter through this. It stands outside the unnamed namespace
// because argument-dependent lookup from inside GoogleTest would not find it there.
std::ostream& operator<<(std::ostream& o, const ScreenCase& c) { return o << c.name; }

namespace {

using namespace std::chrono_literals;
using e2e::PtyTerminal;

// Joins a step's keys into one string, so they reach the program in a single send: named keys as
// xterm's sequences, typed characters as UTF-8.
std::string xterm_bytes(const std::vector<KeyPress>& keys) {
    namespace x = e2e::xterm;
    static const std::map<std::string, std::string_view> named = {{"Enter", x::Enter},
                                                                  {"Esc", x::Esc},
                                                                  {"Up", x::Up},
                                                                  {"Down", x::Down},
                                                                  {"Left", x::Left},
                                                                  {"Right", x::Right},
                                                                  {"Home", x::Home},
                                                                  {"End", x::End},
                                                                  {"PgUp", x::PgUp},
                                                                  {"PgDn", x::PgDn},
                                                                  {"CtrlPgUp", x::CtrlPgUp},
                                                                  {"CtrlPgDn", x::CtrlPgDn},
                                                                  {"CtrlHome", x::CtrlHome},
                                                                  {"CtrlEnd", x::CtrlEnd},
                                                                  {"Tab", x::Tab},
                                                                  {"ShiftTab", x::ShiftTab},
                                                                  {"Backspace", x::Backspace},
                                                                  {"Del", x::Del},
                                                                  {"Ins", x::Ins},
                                                                  {"AltC", x::AltC}};
    std::string out;
    for (const KeyPress& k : keys) {
        if (!k.name.empty()) {
            // A name missing from the map makes at() throw, so a misspelt key fails the case
            // instead of being dropped.
            out += named.at(k.name);
            continue;
        }
        const char32_t c = k.typed;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes, up to U+07FF: é, U+00E9, gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes, for U+0800 to U+FFFF: the euro sign, U+20AC, gives 0xE2 0x82 0xAC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A colour outside the sixteen becomes 16, which equals neither a runtime colour (0 to 15) nor
// kTerminalColour, so such a cell can't match a golden one of a known colour.
int colour_of(int emulator_colour) {
    return emulator_colour == e2e::kOtherColor ? 16
                                               : emulator_colour; // -1 stays the terminal's own
}

Picture picture_of(const PtyTerminal& t) {
    Picture p = blank_picture(t.rows(), t.cols());
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c) {
            const e2e::ShownCell cell = t.cell(r, c);
            // An empty cell is stored as a space, since a picture holds one glyph per cell and ""
            // would compare unequal to " ".
            p.chars[p.index(r, c)] = cell.text.empty() ? " " : cell.text;
            p.looks[p.index(r, c)] =
                Look{colour_of(cell.fg), colour_of(cell.bg), cell.bold, cell.reverse};
        }
    // The position is recorded only while the cursor shows; where a hidden cursor rests must not
    // make two pictures differ.
    if (t.cursor_visible()) p.cursor = Cursor{t.cursor_row(), t.cursor_col()};
    return p;
}

// The program as the case starts it. A table the operator may not write is
// only that to someone other than root: as root the run drops to nobody.
std::pair<std::string, e2e::Launch> launch_of(const ScreenCase& c, const CaseFolder& folder,
                                              const std::string& bin) {
    e2e::Launch l;
    l.cwd = folder.path();
    l.rows = c.terminal.rows;
    l.cols = c.terminal.cols;
    l.term = c.terminal.term;
    l.locale = c.terminal.locale;
    l.errors_to_terminal = c.terminal.errors_on_screen;
    // Tells ncurses to draw lines with the terminal's own alternate character set even in a UTF-8
    // locale.
    if (c.terminal.line_drawing_set) l.env.emplace_back("NCURSES_NO_UTF8_ACS", "1");
    // Root passes over the file's permission bits, so the table would still be writable. setpriv
    // becomes the program started, with the real one as its last argument; it wants a choice about
    // supplementary groups whenever the group changes, hence --clear-groups.
    if (c.table == Table::ReadOnly && ::geteuid() == 0) {
        l.args = {"--reuid=65534", "--regid=65534", "--clear-groups", bin};
        return {"/usr/bin/setpriv", l};
    }
    return {bin, l};
}

class ScreenCatalogue : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenCatalogue, ShowsItsGoldenPicture) {
    const ScreenCase& c = GetParam();
    std::string bin;
    ASSERT_TRUE(e2e::find_program(bin));
    // Declared before the terminal, so it is destroyed after it: the folder is the program's
    // working directory.
    CaseFolder folder(c.table);
    auto [program, launch] = launch_of(c, folder, bin);
    PtyTerminal t(program, launch);
    for (const Step& step : c.steps) {
        // The step's act comes before its keys, so the program meets its effect when it handles
        // them.
        folder.act(step.act);
        t.send(xterm_bytes(key_presses(step.keys)));
        // Each step waits for its own text before the next keys go out; a step that never shows it
        // ends the test with the screen and the program's error output.
        ASSERT_TRUE(t.wait_until([&](const PtyTerminal& s) {
            return shows(picture_of(s), step.shows);
        })) << "after the keys \""
            << step.keys << "\" the screen never showed \"" << step.shows << "\":\n"
            << to_text(c.name, picture_of(t)) << t.error_output();
    }
    // When updating, the loop takes the byte count afresh after every arrival and stops once 700
    // ms pass without a change. The return keeps the old golden file from being compared.
    if (updating_golden_files()) {
        // The screen once nothing more comes for a while.
        for (std::size_t before = t.bytes_received();; before = t.bytes_received())
            if (!t.wait_until([&](const PtyTerminal& s) { return s.bytes_received() != before; },
                              700ms))
                break;
        write_golden(c.name, picture_of(t));
        return;
    }
    std::string why;
    const std::optional<Picture> want = read_golden(c.name, why);
    ASSERT_TRUE(want) << why;
    // The last step's text can appear before the rest of the screen is drawn, so the whole picture
    // gets up to 10 seconds to match.
    const bool same =
        t.wait_until([&](const PtyTerminal& s) { return picture_of(s) == *want; }, 10s);
    EXPECT_TRUE(same) << mismatch_report(c.name, *want, picture_of(t));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenCatalogue, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                             // GoogleTest makes this part of the test's name, so case names must
                             // be unique and hold only letters, digits and underscores.
                             return std::string(i.param.name);
                         });

// A golden file whose case has gone would hold a screen no test looks at.
TEST(ScreenCatalogueFiles, EveryGoldenFileHasItsCase) {
    std::vector<std::string> stale;
    // The "x" serves only to reach the golden folder; no such case need exist.
    for (const auto& f : std::filesystem::directory_iterator(golden_path("x").parent_path())) {
        // The file name without its extension must equal a case's name exactly. Strays are
        // gathered first, so one failure lists them all.
        const std::string name = f.path().stem().string();
        bool known = false;
        for (const ScreenCase& c : all_cases()) known = known || name == c.name;
        if (!known) stale.push_back(f.path().filename().string());
    }
    EXPECT_TRUE(stale.empty()) << "golden files of no case: " << ::testing::PrintToString(stale);
}

} // namespace
} // namespace catalogue
