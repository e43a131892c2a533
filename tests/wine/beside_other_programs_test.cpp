// varneli.exe under wine beside what other programs do to it on a Windows
// machine, done by the tests' console companion in the same console and
// folder: key records as a console reports AltGr, a table held for a moment
// by a scanner. Read back through libvterm in a pseudo-terminal.
#include "e2e/items_table.hpp"
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"
#include "support/temp_dir.hpp"
#include "wine/wine_prefix.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace wine_e2e {
namespace {

using e2e::Launch;
using e2e::PtyTerminal;
namespace xterm = e2e::xterm;
using testing_support::TempDir;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kWinePatience = 90s;
constexpr const char* kGridStatus = "Mod_1: 0 Mod_2: 1 Campo: COD";
constexpr const char* kAlertButtons = " Quit    Retry    Default ";

// A Linux path as the Windows programs under wine name it (wine's Z: is the
// root of the file system).
std::string windows_path(const std::filesystem::path& p) {
    std::string s = "Z:" + p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

class BesideOtherPrograms : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(missing_setup(), "");
        ASSERT_FALSE(companion_exe().empty())
            << "VARNELI_COMPANION must name console_companion.exe";
        e2e::write_items_table(dir_.path());
        prefix_ = std::make_unique<WinePrefix>(wine_dir_.path());
    }

    // varneli.exe started by the companion, which then takes `steps`; the
    // terminal a row and a column larger than the screen, as wine's console
    // on a pseudo-terminal needs (see varneli_exe_test.cpp).
    std::unique_ptr<PtyTerminal> start(const std::filesystem::path& cwd,
                                       std::vector<std::string> steps,
                                       bool errors_to_terminal = false) {
        Launch l;
        l.cwd = cwd;
        l.rows = 26;
        l.cols = 81;
        l.errors_to_terminal = errors_to_terminal;
        l.args.push_back(windows_path(varneli_exe()));
        for (std::string& s : steps) l.args.push_back(std::move(s));
        auto [program, launch] = prefix_->launch(companion_exe(), l);
        return std::make_unique<PtyTerminal>(program, launch);
    }

    static bool status_is(PtyTerminal& t, const std::string& s) {
        return t.wait_until([&](const PtyTerminal& pt) { return pt.screen_contains(s); },
                            kWinePatience);
    }

    TempDir dir_;
    TempDir wine_dir_;
    std::unique_ptr<WinePrefix> prefix_;
};

// Left Ctrl, Right Alt, C with no character (AltGr+C on a layout with none
// there) and their releases, then Right: the AltGr key gives nothing, the
// grid goes on to the next column, and ESC ends with 0.
TEST_F(BesideOtherPrograms, AltGrCTypingNothingLeavesTheGridRunning) {
    auto t = start(dir_.path(), {std::string("--wait=") + kGridStatus,
                                 "--keys=d11:0:8,d12:0:109,d43:0:9,u43:0:9,u12:0:108,u11:0:0,"
                                 "d27:0:100,u27:0:100"});
    ASSERT_TRUE(status_is(*t, "Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"))
        << t->screen_text() << t->error_output();
    EXPECT_FALSE(t->screen_contains("Cancelled")) << t->screen_text();
    t->send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(*t, 0));
    EXPECT_EQ(t->error_output(), "");
}

// ITENS.dbf held by another program (share mode 7, as a scanner holds it)
// from before the start until 0.7 s after the screen came up: the open
// waits that out quietly, and the grid comes without an alert.
TEST_F(BesideOtherPrograms, ATableHeldForAMomentOpensWithoutAnAlert) {
    auto t = start(dir_.path(), {"--hold=ITENS.dbf:700"});
    ASSERT_TRUE(status_is(*t, kGridStatus)) << t->screen_text() << t->error_output();
    EXPECT_FALSE(t->screen_contains("DOS Error")) << t->screen_text();
    t->send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(*t, 0));
    EXPECT_EQ(t->error_output(), "");
}

// Held for 10 s: the alert with "(DOS Error 32)" comes once the quiet
// retries are over; Retry after the hold has ended opens the grid.
TEST_F(BesideOtherPrograms, ATableHeldLongerIsTheAlertAndRetryAfterTheHoldOpensIt) {
    auto t = start(dir_.path(), {"--hold=ITENS.dbf:10000"});
    ASSERT_TRUE(t->wait_for_text(kAlertButtons, kWinePatience)) << t->screen_text();
    EXPECT_TRUE(t->screen_contains("Error DBFNTX/1001  Open error: ITENS.dbf")) << t->screen_text();
    EXPECT_TRUE(t->screen_contains("(DOS Error 32)")) << t->screen_text();
    const std::filesystem::path released = dir_.path() / "ITENS.dbf.released";
    const auto until = std::chrono::steady_clock::now() + kWinePatience;
    while (!std::filesystem::exists(released) && std::chrono::steady_clock::now() < until)
        t->wait_until([](const PtyTerminal&) { return false; }, 100ms);
    ASSERT_TRUE(std::filesystem::exists(released));
    t->send("R");
    ASSERT_TRUE(status_is(*t, kGridStatus)) << t->screen_text() << t->error_output();
    EXPECT_FALSE(t->screen_contains("DOS Error")) << t->screen_text();
    t->send(xterm::Esc);
    EXPECT_TRUE(e2e::ended_with(*t, 0));
}

} // namespace
} // namespace wine_e2e
