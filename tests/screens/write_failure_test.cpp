// What an edit leaves when the disk or another program lets the write
// down, seen through the whole program: for each failure and the
// operator's answers, the bytes of the file, the value the grid shows
// afterwards and the exit code. Retry stores the change, Default leaves the
// field as it was (on the disk, not only on the screen), Quit leaves the
// file as the message says; a file replaced or removed under the grid
// never gets the change, nor does another file found at the name when a
// lost connection to a network share comes back; and a field that another program changed in the
// same record meanwhile keeps that change.
#include "edit_screens.hpp"
#include "support/faulty_file_io.hpp"
#include "support/key_script.hpp"

#include "term/keys.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace browse_screens;
using namespace edit_screens;
using namespace testing_support;
namespace key = rt::key;
using Op = FaultyFileIo::Op;

constexpr int kRow = 19; // record 20 of 20, where the grid opens
const Range kCode = field_range(items_layout(), 20, 0);

bool alerting(const rt::Screen& s) { return shows(s, "Error DBFNTX/1011  Write error: ITENS.dbf"); }

struct Outcome {
    const char* name;
    std::function<void(FaultyFileIo&, const std::filesystem::path& table)>
        strike;               // while the edit is open
    std::vector<int> answers; // one per alert, in order
    int os_code;              // shown by every alert
    bool stored;              // the file and the grid hold the 7 typed, else the 20 there was
    int exit_code;
    int retried_os_code = 0; // when set, shown by the alerts after the first instead
};

std::ostream& operator<<(std::ostream& o, const Outcome& c) { return o << c.name; }

auto fails(Op op, int code, int times = 1) {
    return [=](FaultyFileIo& io, const std::filesystem::path&) { io.fail(op, code, times); };
}

auto fails_for_good(Op op, int code) { return fails(op, code, FaultyFileIo::kAlways); }

// The name now leads to a copy: how many programs save or restore a file.
void replace(FaultyFileIo&, const std::filesystem::path& table) {
    const auto copy = table.parent_path() / "new.dbf";
    std::filesystem::copy_file(table, copy);
    std::filesystem::rename(copy, table);
}

void remove_table(FaultyFileIo&, const std::filesystem::path& table) {
    std::filesystem::remove(table);
}

// The network share goes away under the open table, as when its server or
// the way to it fails.
auto connection_lost(int code) {
    return [=](FaultyFileIo& io, const std::filesystem::path&) { io.lose_connection(code); };
}

// Gone, and when it is back another file stands at the name.
void connection_lost_and_replaced(FaultyFileIo& io, const std::filesystem::path& table) {
    io.lose_connection(rt::dos::NetnameDeleted);
    replace(io, table);
}

class EditWriteFailure : public ::testing::TestWithParam<Outcome> {};

TEST_P(EditWriteFailure, LeavesTheFileTheGridAndTheExitCodeAsAnswered) {
    const Outcome& c = GetParam();
    auto seam = std::make_shared<FaultyFileIo>();
    ProgramRun run;
    run.files(seam);
    const auto path = write_items(run.dir().path(), numbered_items(20));
    const std::string before = file_bytes(path);
    run.keys({key::Enter, '7', key::Enter});
    run.when_shown(cells_read(kRow, 10, "7    "), [&] { c.strike(*seam, path); });
    for (int k : c.answers) run.batch({k});
    run.batch({key::Esc});
    auto r = run.run();
    seam->heal();

    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    const auto alerts = screens_where(r, alerting);
    ASSERT_EQ(alerts.size(), c.answers.size()) << screen_text(r.final_screen);
    const std::string os_line = "(DOS Error " + std::to_string(c.os_code) + ")";
    const std::string retried_line =
        c.retried_os_code == 0 ? os_line : "(DOS Error " + std::to_string(c.retried_os_code) + ")";
    for (const rt::Screen* a : alerts)
        EXPECT_TRUE(shows(*a, a == alerts.front() ? os_line : retried_line)) << screen_text(*a);
    EXPECT_TRUE(shows(*alerts.front(), " Quit    Retry    Default "))
        << screen_text(*alerts.front());
    if (c.os_code == rt::dos::FileNotFound) {
        EXPECT_EQ(seam->calls(Op::Write), 0) << "nothing into the old file";
    }
    if (c.exit_code == 0) {
        const rt::Screen* grid = first_screen(r, grid_waiting, alerts.back());
        ASSERT_NE(grid, nullptr) << "the grid after the last answer";
        EXPECT_EQ(cells(*grid, kRow, 9, 6), c.stored ? "     7" : "    20");
    } else {
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                  "Error DBFNTX/1011  Write error: ITENS.dbf " + os_line);
    }

    // What the name leads to at the end: the table, or the copy that
    // replaced it.
    if (!std::filesystem::exists(path)) return;
    const std::string after = file_bytes(path);
    EXPECT_EQ(after.substr(kCode.first, 5), c.stored ? "    7" : "   20");
    for (std::size_t at : differing(before, after))
        EXPECT_TRUE(at >= kCode.first && at < kCode.end) << at;
}

const int kRetry = 'R', kDefault = 'D', kQuit = 'Q';
const bool kStored = true, kKept = false; // the typed value, or the one there was
using rt::dos::DiskFull;
using rt::dos::WriteFault;

const Outcome kOutcomes[] = {
    {"full_disk_retry", fails(Op::Write, DiskFull), {kRetry}, 112, kStored, 0},
    {"full_disk_default", fails(Op::Write, DiskFull), {kDefault}, 112, kKept, 0},
    {"full_disk_quit", fails(Op::Write, DiskFull), {kQuit}, 112, kKept, 1},
    {"failed_flush_retry", fails(Op::SyncData, WriteFault), {kRetry}, 29, kStored, 0},
    {"failed_flush_default", fails(Op::SyncData, WriteFault), {kDefault}, 29, kKept, 0},
    {"failed_flush_quit", fails(Op::SyncData, WriteFault), {kQuit}, 29, kKept, 1},
    // The old bytes fail too: the alert again; Default there leaves
    // them one more try at the grid's next move, which offers no Retry.
    {"full_disk_for_good_default",
     fails_for_good(Op::Write, DiskFull),
     {kDefault, kDefault, kDefault},
     112,
     kKept,
     0},
    {"failed_flushes_default_then_quit",
     fails_for_good(Op::SyncData, WriteFault),
     {kDefault, kQuit},
     29,
     kKept,
     1},
    {"replaced_retry_then_default", replace, {kRetry, kDefault}, 2, kKept, 0},
    {"replaced_quit", replace, {kQuit}, 2, kKept, 1},
    {"removed_default", remove_table, {kDefault}, 2, kKept, 0},
    // A lost connection: Retry and Default reach the file through a
    // new open of it, and only when it is the same file.
    {"lost_connection_retry", connection_lost(64), {kRetry}, 64, kStored, 0},
    {"lost_connection_default", connection_lost(59), {kDefault}, 59, kKept, 0},
    {"lost_connection_quit", connection_lost(53), {kQuit}, 53, kKept, 1},
    {"lost_connection_replaced_retry_then_default",
     connection_lost_and_replaced,
     {kRetry, kDefault},
     64,
     kKept,
     0,
     2},
};

INSTANTIATE_TEST_SUITE_P(Answers, EditWriteFailure, ::testing::ValuesIn(kOutcomes),
                         testing_support::PrintedName());

// A field of the same record that another program changed after the grid
// read it, and the record's deletion flag that it set, are not written
// back by the edit of another field.
TEST(EditWrite, AnotherProgramsChangeToTheRecordSurvivesTheEdit) {
    ProgramRun run;
    const auto path = write_items(run.dir().path(), numbered_items(20));
    const tools::TableWriter layout = items_layout();
    const Range description = field_range(layout, 20, 1);
    const std::size_t flag = layout.record_offset(20);
    const std::string theirs = "Mudado por outro programa    ";
    run.keys({key::Enter, '7'});
    run.when_shown(cells_read(kRow, 10, "7    "), [&] {
        // A second process, as a program that takes no lock writes.
        const std::string cmd =
            "printf '*' | dd of='" + path.string() + "' bs=1 seek=" + std::to_string(flag) +
            " conv=notrunc status=none && printf '" + theirs + " ' | dd of='" + path.string() +
            "' bs=1 seek=" + std::to_string(description.first) + " conv=notrunc status=none";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    });
    run.keys({key::Enter, key::Esc});
    auto r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string after = file_bytes(path);
    EXPECT_EQ(after.substr(kCode.first, 5), "    7");
    EXPECT_EQ(after[flag], '*');
    EXPECT_EQ(after.substr(description.first, description.end - description.first), theirs + " ");
}

} // namespace
