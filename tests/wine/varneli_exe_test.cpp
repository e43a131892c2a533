// varneli.exe as an operator meets it on a Windows console, here wine's
// console in a pseudo-terminal read back through libvterm: the first screen
// has the same rows as the Linux build's, a key moves the highlight, an edit
// of the quantity reaches the disk as the same bytes the Linux build writes,
// ESC ends with 0, and a second varneli.exe on the held table is told
// "(DOS Error 32)" until the first has ended, when Retry opens it.
//
// Keys are those wine delivers faithfully from a terminal (its console on a
// pseudo-terminal loses some others, see the README's Windows section).
#include "e2e/items_table.hpp"
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"
#include "support/case_names.hpp"
#include "support/item_tables.hpp"
#include "table_writer.hpp"
#include "wine/wine_prefix.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace wine_e2e {
namespace {

using e2e::Launch;
using e2e::PtyTerminal;
namespace xterm = e2e::xterm;
using testing_support::file_bytes;
using testing_support::TempDir;

// Wine sets up its console and the program's process before the first
// frame: more patience than a native start needs.
constexpr std::chrono::milliseconds kWinePatience = std::chrono::seconds(60);
constexpr const char* kGridStatus = "Mod_1: 0 Mod_2: 1 Campo: COD";

// The program's 25 x 80 screen in a terminal that may be larger: row by row,
// each row ended by '\n'.
std::string screen(const PtyTerminal& t) {
    std::string s;
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) s += t.cell(row, col).text;
        s += '\n';
    }
    return s;
}

std::string row_of(const PtyTerminal& t, int row) {
    std::string s;
    for (int col = 0; col < 80; ++col) s += t.cell(row, col).text;
    return s;
}

// The status text on the screen's last row, without the blanks that centre it.
std::string status_of(const PtyTerminal& t) {
    const std::string s = row_of(t, 24);
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

class VarneliExe : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = missing_setup();
        ASSERT_EQ(missing, "");
        e2e::write_items_table(dir_.path());
        prefix_ = std::make_unique<WinePrefix>(wine_dir_.path());
    }

    // The terminal is a row and a column larger than the 25 x 80 screen
    // the program sets: wine's console keeps its own idea of the terminal's
    // cursor, which goes wrong once a character is written into a row's last
    // column (the terminal holds the cursor there, wine takes it to the next
    // row) and then moves the rest of the screen a row off.
    std::unique_ptr<PtyTerminal> start_exe(const std::filesystem::path& cwd) {
        Launch l;
        l.cwd = cwd;
        l.rows = 26;
        l.cols = 81;
        auto [program, launch] = prefix_->launch(varneli_exe(), l);
        return std::make_unique<PtyTerminal>(program, launch);
    }
    std::unique_ptr<PtyTerminal> start_linux(const std::filesystem::path& cwd) {
        Launch l;
        l.cwd = cwd;
        return std::make_unique<PtyTerminal>(e2e::varneli_binary(), l);
    }
    // Waits until the Linux build shows `status` and varneli.exe shows the
    // same screen with the cursor where the Linux build has it.
    static bool same_screen(PtyTerminal& native, PtyTerminal& win, const std::string& status) {
        const auto until = std::chrono::steady_clock::now() + kWinePatience;
        const auto slice = std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < until) {
            const bool there = native.wait_until(
                [&](const PtyTerminal& n) { return status_of(n) == status; }, slice);
            const bool same = win.wait_until(
                [&](const PtyTerminal& w) {
                    return screen(w) == screen(native) &&
                           w.cursor_visible() == native.cursor_visible() &&
                           (!native.cursor_visible() || (w.cursor_row() == native.cursor_row() &&
                                                         w.cursor_col() == native.cursor_col()));
                },
                slice);
            if (there && same) return true;
            if (!native.running() || !win.running()) return false;
        }
        return false;
    }
    static bool status_is(PtyTerminal& t, const std::string& s) {
        return t.wait_until([&](const PtyTerminal& pt) { return status_of(pt) == s; },
                            kWinePatience);
    }

    std::filesystem::path table() const { return dir_.path() / "ITENS.dbf"; }

    TempDir dir_;
    TempDir wine_dir_;
    std::unique_ptr<WinePrefix> prefix_;
};

TEST_F(VarneliExe, FirstScreenHasTheRowsOfTheLinuxBuild) {
    TempDir linux_dir;
    e2e::write_items_table(linux_dir.path());
    auto native = start_linux(linux_dir.path());
    ASSERT_TRUE(status_is(*native, kGridStatus)) << screen(*native) << native->error_output();

    auto t = start_exe(dir_.path());
    ASSERT_TRUE(status_is(*t, kGridStatus)) << screen(*t) << t->error_output();
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ(row_of(*t, row), row_of(*native, row)) << "row " << row;
    // The table's code page 437 letter and the box characters as their glyphs.
    EXPECT_NE(row_of(*t, 19).find("L\u00e2mpada fluorescente \u2502"), std::string::npos)
        << row_of(*t, 19);
    // The colours, cell by cell: the title, the frame, the grid, the
    // highlight.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const auto w = t->cell(row, col), n = native->cell(row, col);
            // Wine's console sends its default attribute, light grey on
            // black, as the terminal's own colours.
            const bool console_default =
                n.fg == 7 && n.bg == 0 && w.fg == e2e::kDefaultColor && w.bg == e2e::kDefaultColor;
            if (console_default) continue;
            EXPECT_EQ(w.fg, n.fg) << "foreground at " << row << "," << col;
            EXPECT_EQ(w.bg, n.bg) << "background at " << row << "," << col;
        }

    native->send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(*native, 0));
    t->send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(*t, 0));
}

// One step of an operator's session: keys as a terminal sends them, and
// the status line the grid or the field then shows.
struct Step {
    std::string keys;
    const char* status;
};

// Every column edited (the quantity among them) with the keys a user types,
// in the Linux build and in varneli.exe side by side: after each step both
// show the same screen and cursor; after ESC both files hold the same bytes,
// the four edited fields of the last record changed and nothing else.
TEST_F(VarneliExe, EveryColumnEditedShowsTheLinuxScreensAndLeavesTheSameBytes) {
    TempDir linux_dir;
    e2e::write_items_table(linux_dir.path());
    const std::string before = file_bytes(table());
    auto native = start_linux(linux_dir.path());
    auto t = start_exe(dir_.path());
    const Step steps[] = {
        {"", kGridStatus},
        {"\r", "Alterando campo COD da coluna 1"},
        {"77", "Alterando campo COD da coluna 1"},
        {"\r", kGridStatus},
        {std::string(xterm::Right), "Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"},
        {"\r", "Alterando campo DESCRICAO da coluna 2"},
        {"Cafx" + std::string(xterm::Backspace) + "\xc3\xa9",
         "Alterando campo DESCRICAO da coluna 2"},
        {"\x19", "Alterando campo DESCRICAO da coluna 2"}, // Ctrl+Y: the rest of the field goes
        {"\r", "Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"},
        {std::string(xterm::Right), "Mod_1: 0 Mod_2: 3 Campo: PRECO"},
        {"\r", "Alterando campo PRECO da coluna 3"},
        {"3,5\r", "Mod_1: 0 Mod_2: 3 Campo: PRECO"},
        {std::string(xterm::Right), "Mod_1: 0 Mod_2: 4 Campo: QTD"},
        {"\r", "Alterando campo QTD da coluna 4"},
        {"12", "Alterando campo QTD da coluna 4"},
        {"\r", "Mod_1: 0 Mod_2: 4 Campo: QTD"},
        {std::string(xterm::End), "Mod_1: 0 Mod_2: 5 Campo: DATA"},
        {"\r", "Alterando campo DATA da coluna 5"},
        {"0230\r",
         "Alterando campo DATA da coluna 5"}, // a day that does not exist stays in the field
        {"02292028", "Mod_1: 0 Mod_2: 5 Campo: DATA"},
        {std::string(xterm::Up), "Mod_1: 0 Mod_2: 5 Campo: DATA"},
    };
    for (const Step& step : steps) {
        native->send(step.keys);
        t->send(step.keys);
        ASSERT_TRUE(same_screen(*native, *t, step.status))
            << "after the keys for \"" << step.status << "\"\nLinux:\n"
            << screen(*native) << "Windows:\n"
            << screen(*t) << t->error_output();
    }
    native->send(xterm::Esc);
    t->send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(*native, 0));
    EXPECT_TRUE(e2e::ended_with(*t, 0));
    EXPECT_EQ(t->error_output(), "");

    const tools::TableWriter l = testing_support::items_layout();
    std::string expected = before;
    auto put = [&](std::size_t field, const std::string& bytes) {
        expected.replace(l.field_position(20, field), bytes.size(), bytes);
    };
    put(0, "   77");
    put(1, "Caf\x82" + std::string(26, ' '));
    put(2, "     3.50");
    put(3, " 12");
    put(4, "20280229");
    EXPECT_EQ(file_bytes(table()), expected);
    EXPECT_EQ(file_bytes(table()), file_bytes(linux_dir.path() / "ITENS.dbf"));
}

// The whole terminal, row by row, each row ended by '\n'.
std::string whole_screen(const PtyTerminal& t) {
    std::string s;
    for (int row = 0; row < t.rows(); ++row) {
        for (int col = 0; col < t.cols(); ++col) s += t.cell(row, col).text;
        s += '\n';
    }
    return s;
}

// In a console larger than the screen (40 x 120, which wine on a terminal
// cannot shrink), started over a terminal full of an earlier program's
// text: the whole terminal shows what the Linux build shows in a terminal
// of that size, the 25 x 80 screen at the top left and nothing else.
// (Wine on a terminal does not repaint the terminal when it is resized, so
// a window made smaller and larger again is the console tests' case, read
// from the console's buffer.)
TEST_F(VarneliExe, InALargerConsoleTheScreenIsAtTheTopLeftAndNothingElseShows) {
    TempDir linux_dir;
    e2e::write_items_table(linux_dir.path());
    Launch native_launch;
    native_launch.cwd = linux_dir.path();
    native_launch.rows = 40;
    native_launch.cols = 120;
    PtyTerminal native(e2e::varneli_binary(), native_launch);
    ASSERT_TRUE(status_is(native, kGridStatus)) << screen(native) << native.error_output();

    {
        std::ofstream fill(dir_.path() / "fill.txt", std::ios::binary);
        for (int row = 0; row < 39; ++row) fill << std::string(119, '#') << "\r\n";
    }
    Launch l;
    l.cwd = dir_.path();
    l.rows = 40;
    l.cols = 120;
    l.args = {"/c", "type fill.txt & " + varneli_exe().string()};
    auto [program, launch] = prefix_->launch("cmd", l);
    PtyTerminal t(program, launch);
    ASSERT_TRUE(status_is(t, kGridStatus)) << whole_screen(t) << t.error_output();
    auto same_as_linux = [&](const PtyTerminal& w) {
        return whole_screen(w) == whole_screen(native);
    };
    ASSERT_TRUE(t.wait_until(same_as_linux, kWinePatience)) << "Linux:\n"
                                                            << whole_screen(native) << "Windows:\n"
                                                            << whole_screen(t);

    native.send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(native, 0));
    t.send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(t, 0));
}

// On a network volume the exclusive open does not keep every other program
// out (a server may enforce share modes only among its own kind of
// clients): here the table lies on a drive of type network, and a program
// beside wine replaces the file while an edit is open. The write sees that
// the name leads to another file and says so, instead of writing into the
// file no longer there; Default leaves the new file as it was.
TEST_F(VarneliExe, OnANetworkDriveAFileReplacedUnderTheEditIsAWriteError) {
    prefix_->add_network_drive('n', dir_.path());
    const std::string before = file_bytes(table());
    Launch l;
    l.cwd = dir_.path();
    l.rows = 26;
    l.cols = 81;
    l.args = {"/c", "n: && " + varneli_exe().string()};
    auto [program, launch] = prefix_->launch("cmd", l);
    PtyTerminal t(program, launch);
    ASSERT_TRUE(status_is(t, kGridStatus)) << screen(t) << t.error_output();
    t.send("\r");
    ASSERT_TRUE(status_is(t, "Alterando campo COD da coluna 1")) << screen(t);
    t.send("7");
    const std::filesystem::path copy = dir_.path() / "copy.dbf";
    std::filesystem::copy_file(table(), copy);
    std::filesystem::rename(copy, table());
    t.send("\r");
    ASSERT_TRUE(t.wait_for_text("Write error: ITENS.dbf", kWinePatience)) << screen(t);
    EXPECT_TRUE(t.screen_contains("(DOS Error 2)")) << screen(t);
    t.send("D");
    ASSERT_TRUE(status_is(t, kGridStatus)) << screen(t);
    t.send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(t, 0));
    EXPECT_EQ(file_bytes(table()), before);
}

// While one varneli.exe holds the table, a second one is refused by the
// system's own sharing check: the alert with "(DOS Error 32)" and Retry;
// once the first has ended, Retry opens the table and the grid shows.
TEST_F(VarneliExe, ASecondOneIsRefusedWithDosError32UntilTheFirstEnds) {
    auto first = start_exe(dir_.path());
    ASSERT_TRUE(status_is(*first, kGridStatus)) << screen(*first) << first->error_output();
    auto second = start_exe(dir_.path());
    ASSERT_TRUE(second->wait_for_text(" Quit    Retry    Default ", kWinePatience))
        << screen(*second) << second->error_output();
    EXPECT_TRUE(second->screen_contains("Error DBFNTX/1001  Open error: ITENS.dbf"))
        << screen(*second);
    EXPECT_TRUE(second->screen_contains("(DOS Error 32)")) << screen(*second);

    first->send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(*first, 0));
    second->send("R");
    ASSERT_TRUE(status_is(*second, kGridStatus)) << screen(*second) << second->error_output();
    EXPECT_FALSE(second->screen_contains("DOS Error")) << screen(*second);
    second->send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(*second, 0));
}

// No table in the folder: the alert with "(DOS Error 2)", and Quit ends with
// exit code 1 and the same error text and call trace on the error stream as
// the Linux build's. The error stream goes to a file here, so the program
// does not wait for a key before it ends.
TEST_F(VarneliExe, QuitOnAMissingTableEndsWithOneAndTheLinuxErrorText) {
    TempDir empty, linux_empty;
    auto native = start_linux(linux_empty.path());
    auto t = start_exe(empty.path());
    for (PtyTerminal* p : {native.get(), t.get()}) {
        ASSERT_TRUE(p->wait_for_text("(DOS Error 2)", kWinePatience))
            << screen(*p) << p->error_output();
        p->send("Q");
        EXPECT_TRUE(e2e::ended_with(*p, 1));
    }
    EXPECT_NE(t->error_output().find("Open error: ITENS.dbf (DOS Error 2)"), std::string::npos)
        << t->error_output();
    EXPECT_EQ(t->error_output(), native->error_output());
}

// Started in a console of its own (as from Explorer) with the error stream
// on that console, a Quit leaves the error text on it with a line asking for
// a key, and the program waits; a key ends it with exit code 1. Started from
// a command prompt in the same console, it ends at once.
class VarneliExeOwnConsole : public VarneliExe {
  protected:
    std::unique_ptr<PtyTerminal> start_in(const std::filesystem::path& exe,
                                          std::vector<std::string> args) {
        Launch l;
        l.cwd = empty_.path();
        l.rows = 26;
        l.cols = 81;
        l.args = std::move(args);
        l.errors_to_terminal = true;
        auto [program, launch] = prefix_->launch(exe, l);
        return std::make_unique<PtyTerminal>(program, launch);
    }
    static void quit_at_the_alert(PtyTerminal& t) {
        ASSERT_TRUE(t.wait_for_text("(DOS Error 2)", kWinePatience)) << screen(t);
        t.send("Q");
    }
    TempDir empty_;
};

TEST_F(VarneliExeOwnConsole, QuitWaitsForAKeyThenEndsWithOne) {
    auto t = start_in(varneli_exe(), {});
    quit_at_the_alert(*t);
    ASSERT_TRUE(t->wait_for_text("Press a key to close this window.", kWinePatience)) << screen(*t);
    EXPECT_TRUE(t->screen_contains("Open error: ITENS.dbf (DOS Error 2)")) << screen(*t);
    EXPECT_FALSE(t->wait_exit(std::chrono::seconds(2)).has_value()) << "it ended without a key";
    t->send("x");
    EXPECT_TRUE(e2e::ended_with(*t, 1));
}

TEST_F(VarneliExeOwnConsole, FromACommandPromptQuitEndsAtOnce) {
    auto t = start_in("cmd", {"/c", varneli_exe().string()});
    quit_at_the_alert(*t);
    EXPECT_TRUE(e2e::ended_with(*t, 1));
    EXPECT_TRUE(t->screen_contains("Open error: ITENS.dbf (DOS Error 2)")) << screen(*t);
    EXPECT_FALSE(t->screen_contains("Press a key")) << screen(*t);
}

// The console driver by every name that chooses it, and by a name this
// build has no driver for (the terminal driver of other systems): each
// brings up the grid.
struct DriverChoice {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
};

std::ostream& operator<<(std::ostream& o, const DriverChoice& c) { return o << c.name; }

class VarneliExeDriver : public VarneliExe, public ::testing::WithParamInterface<DriverChoice> {};

TEST_P(VarneliExeDriver, BringsUpTheGridOnTheConsole) {
    Launch l;
    l.cwd = dir_.path();
    l.rows = 26;
    l.cols = 81;
    l.args = GetParam().args;
    l.env = GetParam().env;
    auto [program, launch] = prefix_->launch(varneli_exe(), l);
    PtyTerminal t(program, launch);
    ASSERT_TRUE(status_is(t, kGridStatus)) << screen(t) << t.error_output();
    t.send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(t, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Names, VarneliExeDriver,
    ::testing::Values(DriverChoice{"switch GTWIN", {"//GTWIN"}, {}},
                      DriverChoice{"long switch gtwin", {"--hb:gtwin"}, {}},
                      DriverChoice{"HB_GT WIN", {}, {{"HB_GT", "WIN"}}},
                      DriverChoice{"CRS not in this build falls back", {"//GTCRS"}, {}}),
    testing_support::PrintedName());

} // namespace
} // namespace wine_e2e
