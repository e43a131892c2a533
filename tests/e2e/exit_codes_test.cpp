// Every way the program can end, each with the exit code it ends with and
// what it leaves on the error stream: the built program in a pseudo-terminal
// (or without one). The signals come from outside, as a terminal in raw mode
// sends none of them from the keyboard; each is taken after an accepted edit,
// which must be in the file when the program has ended. A signal for a
// fault of the program's own ends it with the signal's default action, the
// terminal given back first.
#include "e2e/items_table.hpp"
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"
#include "support/item_tables.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace e2e {
namespace {

const std::string kIdleStatus = "Mod_1: 0 Mod_2: 1 Campo: COD";

// What the program is started on: the item table in a terminal, no table,
// or the table with standard output going to a file.
enum class Table { Items, None, ItemsOutputToAFile };

struct WayOut {
    const char* name;
    Table table;
    // Brings the running program to its end; the table's last record has
    // had its code edited to 7 first when `edit_first` is set.
    std::function<void(PtyTerminal&)> end;
    bool edit_first;
    int exit_code;
    const char* err; // a text the error stream holds ("" for none at all)
    bool end_closes_the_terminal = false;
    int rows = 25, cols = 80; // the terminal's size
};

std::ostream& operator<<(std::ostream& o, const WayOut& w) { return o << w.name; }

bool status_is(PtyTerminal& t, const std::string& s) {
    return t.wait_until([&](const PtyTerminal& p) {
        return p.row_text(p.rows() - 1).find(s) != std::string::npos;
    });
}

void send_signal(PtyTerminal& t, int signo) { ASSERT_EQ(::kill(t.pid(), signo), 0); }

bool open_alert_shown(PtyTerminal& t) {
    return t.wait_until([](const PtyTerminal& s) {
        return s.screen_contains("Open error: ITENS.dbf") && s.screen_contains("Default");
    });
}

// The code field of the last record, as the file holds it.
std::string last_code_in_file(const std::filesystem::path& table, int records) {
    const std::string bytes = testing_support::file_bytes(table);
    const auto at =
        testing_support::items_layout().field_position(static_cast<std::uint64_t>(records), 0);
    return at + 5 <= bytes.size() ? bytes.substr(at, 5) : std::string();
}

class ExitCodes : public ::testing::TestWithParam<WayOut> {};

TEST_P(ExitCodes, EachWayOutEndsWithItsCode) {
    const WayOut& w = GetParam();
    std::string bin;
    ASSERT_TRUE(find_program(bin));
    // The fault rows end the program as a fault does: no core file.
    const struct rlimit no_core { 0, 0 };
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
    TempDir dir;
    constexpr int kRecords = 20;
    if (w.table != Table::None) write_items_table(dir.path(), kRecords);
    Launch l;
    l.cwd = dir.path();
    l.rows = w.rows;
    l.cols = w.cols;
    l.output_to_file = w.table == Table::ItemsOutputToAFile;
    PtyTerminal t(bin, l);
    const bool grid_fits = w.rows >= 7 && w.cols >= 3;
    if (w.table == Table::Items && grid_fits) {
        ASSERT_TRUE(status_is(t, kIdleStatus)) << t.screen_text() << t.error_output();
    }
    if (w.edit_first) {
        t.send("\r");
        ASSERT_TRUE(status_is(t, "Alterando campo COD da coluna 1")) << t.screen_text();
        t.send("7\r");
        ASSERT_TRUE(status_is(t, kIdleStatus)) << t.screen_text();
    }
    w.end(t);
    EXPECT_EQ(t.wait_exit(), w.exit_code);
    const std::string err = t.error_output();
    if (*w.err == '\0') {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(w.err), std::string::npos) << err;
    }
    // A closed terminal shows nothing more: there is nothing to give back.
    if (!w.end_closes_the_terminal) {
        EXPECT_FALSE(t.screen_contains("Varneli")) << "the terminal is given back\n"
                                                   << t.screen_text();
        EXPECT_TRUE(t.cursor_visible());
        const TerminalModes m = t.modes();
        EXPECT_TRUE(m.canonical) << "the line is edited again";
        EXPECT_TRUE(m.echo) << "typing is echoed again";
        EXPECT_FALSE(m.alternate_screen);
        EXPECT_FALSE(m.bracketed_paste) << "a paste is the shell's again";
    }
    if (w.edit_first) { EXPECT_EQ(last_code_in_file(dir.path() / "ITENS.dbf", kRecords), "    7"); }
}

// A signal sent after an edit: the program ends with 128 + its number,
// whether it handled it as SIGTERM or ended with the default action.
WayOut signal_ending(const char* name, int signo) {
    return {name, Table::Items, [signo](PtyTerminal& t) { send_signal(t, signo); },
            true, 128 + signo,  ""};
}

const WayOut kWaysOut[] = {
    {"esc_in_the_grid", Table::Items, [](PtyTerminal& t) { t.send("\x1b"); }, true, 0, ""},
    {"default_in_the_open_alert", Table::None,
     [](PtyTerminal& t) {
         ASSERT_TRUE(open_alert_shown(t)) << t.screen_text();
         t.send("d");
     },
     false, 0, ""},
    {"quit_in_the_open_alert", Table::None,
     [](PtyTerminal& t) {
         ASSERT_TRUE(open_alert_shown(t)) << t.screen_text();
         t.send("q");
     },
     false, 1, "Open error: ITENS.dbf"},
    {"alt_c", Table::Items,
     [](PtyTerminal& t) {
         t.send("\x1b"
                "c");
     },
     true, 1, "Cancelled at: DBEDIT(0)"},
    {"sighup", Table::Items, [](PtyTerminal& t) { send_signal(t, SIGHUP); }, true, 128 + SIGHUP,
     ""},
    {"sigint", Table::Items, [](PtyTerminal& t) { send_signal(t, SIGINT); }, true, 128 + SIGINT,
     ""},
    {"sigquit", Table::Items, [](PtyTerminal& t) { send_signal(t, SIGQUIT); }, true, 128 + SIGQUIT,
     ""},
    {"sigterm", Table::Items, [](PtyTerminal& t) { send_signal(t, SIGTERM); }, true, 128 + SIGTERM,
     ""},
    signal_ending("sigusr1", SIGUSR1),
    signal_ending("sigusr2", SIGUSR2),
    signal_ending("sigalrm", SIGALRM),
    signal_ending("sigxcpu", SIGXCPU),
    signal_ending("sigxfsz", SIGXFSZ),
    signal_ending("sigpwr", SIGPWR),
    signal_ending("sigvtalrm", SIGVTALRM),
    signal_ending("sigprof", SIGPROF),
    signal_ending("sigio", SIGIO),
    signal_ending("sigstkflt", SIGSTKFLT),
    signal_ending("sigsys", SIGSYS),
    signal_ending("sigtrap", SIGTRAP),
    signal_ending("sigpipe", SIGPIPE),
    signal_ending("sigrtmin", SIGRTMIN),
    signal_ending("sigrtmax", SIGRTMAX),
    // Faults: the default action, after the terminal is given back.
    signal_ending("sigsegv", SIGSEGV),
    signal_ending("sigbus", SIGBUS),
    signal_ending("sigill", SIGILL),
    signal_ending("sigfpe", SIGFPE),
    signal_ending("sigabrt", SIGABRT),
    {"terminal_closed", Table::Items, [](PtyTerminal& t) { t.hang_up(); }, true, 128 + SIGHUP, "",
     true},
    {"output_not_a_terminal", Table::ItemsOutputToAFile, [](PtyTerminal&) {}, false, 1,
     "standard output is not a terminal"},
    {"terminal_too_small", Table::Items, [](PtyTerminal&) {}, false, 1,
     "varneli: the terminal has 3 rows and 10 columns; at least 7 rows and 3 columns are needed\n",
     false, 3, 10},
};

INSTANTIATE_TEST_SUITE_P(WaysOut, ExitCodes, ::testing::ValuesIn(kWaysOut),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace e2e
