// ITENS.dbf replaced or removed by another program while the grid is open,
// with the built program in a pseudo-terminal and the file system's own
// rename and unlink: the edit that follows is a "Write error" with code 2,
// and whatever the operator answers, the file the name leads to is as the
// other program left it (or stays gone), and the grid shows the old value.
#include "e2e/items_table.hpp"
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"
#include "support/case_names.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace e2e {
namespace {

constexpr int kRow = 19; // the last of 20 records, where the grid opens

using testing_support::file_bytes;

struct Swap {
    const char* name;
    std::function<void(const std::filesystem::path& table)> act;
    std::string answers; // one key per alert
    int exit_code;
    bool gone; // the name leads nowhere afterwards
};

std::ostream& operator<<(std::ostream& o, const Swap& s) { return o << s.name; }

void replace(const std::filesystem::path& table) {
    const auto copy = table.parent_path() / "new.dbf";
    std::filesystem::copy_file(table, copy);
    std::filesystem::rename(copy, table);
}

void remove_table(const std::filesystem::path& table) { std::filesystem::remove(table); }

class TableSwappedUnderTheGrid : public ::testing::TestWithParam<Swap> {};

TEST_P(TableSwappedUnderTheGrid, TheEditIsAWriteErrorAndNothingReachesTheOldFile) {
    const Swap& c = GetParam();
    std::string bin;
    ASSERT_TRUE(find_program(bin));
    TempDir dir;
    write_items_table(dir.path());
    const auto table = dir.path() / "ITENS.dbf";
    const std::string before = file_bytes(table);
    Launch l;
    l.cwd = dir.path();
    PtyTerminal t(bin, l);
    ASSERT_TRUE(t.wait_until([](const PtyTerminal& p) {
        return status_line(p) == "Mod_1: 0 Mod_2: 1 Campo: COD";
    })) << t.screen_text();
    c.act(table);

    t.send(xterm::Enter);
    t.send("77");
    t.send(xterm::Enter);
    for (char answer : c.answers) {
        ASSERT_TRUE(t.wait_until([](const PtyTerminal& p) {
            const std::string s = p.screen_text();
            return s.find("Write error: ITENS.dbf") != std::string::npos &&
                   s.find("(DOS Error 2)") != std::string::npos;
        })) << t.screen_text();
        // Retry brings the same alert back: each answer is a key of its
        // own, taken by the alert that comes next.
        t.send(std::string(1, answer));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (c.exit_code == 0) {
        ASSERT_TRUE(t.wait_until([](const PtyTerminal& p) {
            return status_line(p) == "Mod_1: 0 Mod_2: 1 Campo: COD";
        })) << t.screen_text();
        EXPECT_EQ(cells(t, kRow, 9, 6), "    20") << "the grid shows the value the file kept";
        t.send(xterm::Esc);
    }
    ASSERT_TRUE(ended_with(t, c.exit_code));
    if (c.exit_code != 0) {
        EXPECT_NE(t.error_output().find("Write error: ITENS.dbf (DOS Error 2)"), std::string::npos)
            << t.error_output();
    }
    if (c.gone) {
        EXPECT_FALSE(std::filesystem::exists(table)) << "a removed table stays removed";
    } else {
        EXPECT_EQ(file_bytes(table), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Swaps, TableSwappedUnderTheGrid,
                         ::testing::Values(Swap{"replaced_default", replace, "D", 0, false},
                                           Swap{"replaced_quit", replace, "Q", 1, false},
                                           Swap{"removed_retry_then_default", remove_table, "RD", 0,
                                                true}),
                         testing_support::PrintedName());

} // namespace
} // namespace e2e
