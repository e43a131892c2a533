// Opening the item table: where the file is looked for, the exclusive lock
// that keeps every other opener out for the whole run, and each failure of
// the open with the texts, OS codes and choices the operator is shown, and
// what Retry and Default then do.
#include "dbf_fixture.hpp"
#include "support/case_names.hpp"
#include "support/exclusive_hold.hpp"
#include "support/faulty_file_io.hpp"

#include <fstream>

namespace {

using namespace dbf_test;

// Another program's open of the file, which wants it for itself.
struct OtherOpener {
    // Constructing takes nothing, so an opener can be made while the table holds the file; only
    // try_lock asks for it.
    explicit OtherOpener(const std::string& path) : hold(path) {}
    // A refused try leaves the object fit to try again, and a granted one keeps the file until the
    // object is destroyed.
    bool try_lock() { return hold.try_take(); }
    testing_support::ExclusiveHold hold;
};

TEST(Open, OpensInANewAreaUnderTheFileNameAsAlias) {
    Env env;
    env.write_table(two_items());
    EXPECT_TRUE(env.open());
    EXPECT_TRUE(rt::USED());
    EXPECT_EQ(env.alias(), "ITENS");
    EXPECT_EQ(env.ws->area(), 1);
    EXPECT_EQ(rt::RECNO(), 1);
    EXPECT_EQ(env.lastrec(), 2);
    EXPECT_TRUE(env.errors.empty());
    rt::DBCLOSEALL();
    EXPECT_FALSE(rt::USED());
    EXPECT_TRUE(rt::EOF_());
    EXPECT_EQ(rt::RECNO(), 0);
}

TEST(Open, AMissingFileIsAnOpenErrorWithDosError2) {
    Env env;
    EXPECT_FALSE(env.open());
    ASSERT_EQ(env.errors.size(), 1u);
    expect_error(env.errors[0], 1001, "Open error", 2);
    EXPECT_EQ(env.errors[0].text(), "Error DBFNTX/1001  Open error: ITENS.dbf");
    EXPECT_EQ(env.errors[0].os_line(), "(DOS Error 2)");
    // After Default no table is in use.
    EXPECT_FALSE(rt::USED());
    // Both ends are true at once, so a loop that runs until either end stops immediately when the
    // open has failed.
    EXPECT_TRUE(rt::EOF_() && rt::BOF_());
    EXPECT_FALSE(rt::field_get("COD").has_value());
}

TEST(Open, RetryOpensTheFileOnceItIsThere) {
    Env env;
    env.answers = {Answer::Retry};
    // The handler runs before the answer is acted on, so the file is already there when Retry
    // repeats the open. One alert in all shows that the second attempt succeeded.
    env.on_error = [&](const rt::Error&) { env.write_table(two_items()); };
    EXPECT_TRUE(env.open());
    EXPECT_EQ(env.errors.size(), 1u);
    // The field comes back padded with blanks to its full width, hence the comparison of the first
    // eight characters only.
    EXPECT_EQ(rt::field_get("DESCRICAO")->string().substr(0, 8), "Parafuso");
}

TEST(Open, QuitLeavesNoTableOpen) {
    Env env;
    env.answers = {Answer::Quit};
    // Quit leaves the open as an exception, not as a false result; the close_all below stands for
    // the clean-up on the way out and must cope with an open that never finished.
    EXPECT_THROW(env.open(), rt::QuitSignal);
    EXPECT_FALSE(rt::USED());
    env.ws->close_all();
}

TEST(Open, TheNameIsMatchedInAnyCaseWhenNoFileHasItExactly) {
    for (const char* on_disk : {"ITENS.DBF", "itens.dbf", "Itens.Dbf"}) {
        Env env;
        env.write_table(two_items(), on_disk);
        EXPECT_TRUE(env.open()) << on_disk;
        EXPECT_EQ(env.alias(), "ITENS");
        EXPECT_TRUE(env.errors.empty()) << on_disk;
    }
}

TEST(Open, AFileOfExactlyTheNameWinsOverOthersInAnotherCase) {
    Env env;
    tools::TableWriter other(tools::item_fields());
    other.add(item(9, "other"));
    env.write_table(other, "itens.dbf");
    env.write_table(two_items(), "ITENS.dbf");
    ASSERT_TRUE(env.open());
    EXPECT_EQ(env.lastrec(), 2);
}

TEST(Open, OnlyTheWorkingDirectoryIsSearched) {
    Env env;
    std::filesystem::create_directory(env.dir.path() / "sub");
    env.write_table(two_items(), "sub/ITENS.dbf");
    EXPECT_FALSE(env.open());
    ASSERT_EQ(env.errors.size(), 1u);
    EXPECT_EQ(env.errors[0].os_code, 2);
}

TEST(Open, TheTableIsLockedAgainstEveryOtherOpenerUntilItIsClosed) {
    Env env;
    env.write_table(two_items());
    ASSERT_TRUE(env.open());
    OtherOpener other(env.path());
    EXPECT_FALSE(other.try_lock());
    // A second open of the same file in this process is kept out as well.
    EXPECT_FALSE(rt::DBUSEAREA(true, rt::Value(), "ITENS", rt::Value("OTHER"), false, false));
    ASSERT_EQ(env.errors.size(), 1u);
    // The refused second open must also leave the first one's lock in place, which the next
    // try_lock checks.
    expect_error(env.errors[0], 1001, "Open error", 32);
    EXPECT_EQ(env.errors[0].os_line(), "(DOS Error 32)");
    // Closing some other open of the file (one that could be made) does not
    // drop the lock.
    { std::ifstream reader(env.path()); }
    // POSIX drops a process's record locks on a file when any of its descriptors for that file is
    // closed, so a lock resting on those alone would be lost here.
    EXPECT_FALSE(other.try_lock());
    rt::DBCLOSEALL();
    EXPECT_TRUE(other.try_lock());
}

TEST(Open, AFileHeldByAnotherProgramIsOpenError32AndRetryWaitsForIt) {
    Env env;
    env.write_table(two_items());
    // Held by pointer so that the error handler can end the other program in the middle of the
    // open.
    auto other = std::make_unique<OtherOpener>(env.path());
    ASSERT_TRUE(other->try_lock());
    env.answers = {Answer::Retry, Answer::Retry};
    int seen = 0;
    env.on_error = [&](const rt::Error&) {
        // At the first alert seen is 1 and the file stays held, so the first Retry fails again; at
        // the second the holder goes, and the second Retry opens the table.
        if (++seen == 2) other.reset(); // the other program ends
    };
    EXPECT_TRUE(env.open());
    ASSERT_EQ(env.errors.size(), 2u);
    for (const auto& e : env.errors) expect_error(e, 1001, "Open error", 32);

    // And after Default nothing is open.
    Env second;
    second.write_table(two_items());
    OtherOpener holder(second.path());
    ASSERT_TRUE(holder.try_lock());
    EXPECT_FALSE(second.open());
    // The first Env still has its table open, so this false is the answer for the second one's
    // workspace.
    EXPECT_FALSE(rt::USED());
}

TEST(Open, AccessDeniedIsOpenErrorWithDosError5) {
    auto io = std::make_shared<testing_support::FaultyFileIo>();
    Env env(io);
    env.write_table(two_items());
    // Armed for one open only; the file itself exists and is a good table, so the 5 can come only
    // from this fault.
    io->fail(testing_support::FaultyFileIo::Op::Open, rt::dos::AccessDenied, 1);
    EXPECT_FALSE(env.open());
    ASSERT_EQ(env.errors.size(), 1u);
    expect_error(env.errors[0], 1001, "Open error", 5);
}

struct BadFile {
    const char* what;
    // A function, so the bytes are built when the test runs and not when the cases are registered.
    std::function<std::string()> bytes;
    int code;
    const char* description;
    int os_code;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its description.
std::ostream& operator<<(std::ostream& o, const BadFile& c) { return o << c.what; }

class OpenBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(OpenBadFile, IsRefusedWithTheDriversError) {
    Env env;
    write_bytes(env.path(), GetParam().bytes());
    EXPECT_FALSE(env.open());
    ASSERT_EQ(env.errors.size(), 1u);
    expect_error(env.errors[0], GetParam().code, GetParam().description, GetParam().os_code);
    EXPECT_FALSE(rt::USED());
    // The file is released: another program can take it.
    OtherOpener other(env.path());
    // These failures come after the file was opened, so each error path has to close it again.
    EXPECT_TRUE(other.try_lock());
}

// A file that ends too early is a read error with code 38; one whose bytes can be read but make no
// table is corruption, with OS code 0 because no system call failed.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenBadFile,
    ::testing::Values(BadFile{"empty", [] { return std::string(); }, 1010, "Read error", 38},
                      BadFile{"shorter than a header",
                              [] { return two_items().bytes().substr(0, 32); }, 1010, "Read error",
                              38},
                      BadFile{"not a table",
                              [] {
                                  // 131 bytes in all, well past the 32 of the case above, so the
                                  // content is refused and not the length.
                                  return std::string("This is a letter, not a table.\n") +
                                         std::string(100, 'x');
                              },
                              1012, "Corruption detected", 0},
                      BadFile{"bad field descriptor",
                              [] {
                                  std::string b = two_items().bytes();
                                  // The field descriptors start at byte 32, and byte 16 of a
                                  // descriptor is the field's width, so byte 48 belongs to the
                                  // first field, COD.
                                  b[32 + 16] = 0; // COD of width 0
                                  return b;
                              },
                              1012, "Corruption detected", 0}),
    testing_support::PrintedName());

TEST(Open, RetryAfterCorruptionReadsTheFileAgain) {
    Env env;
    std::string good = two_items().bytes(), bad = good;
    // Only the first byte, the DBF file type, differs from the good table. Retry has to read the
    // header from the file again; checking the bytes already read would fail a second time.
    bad[0] = 0x7F;
    write_bytes(env.path(), bad);
    env.answers = {Answer::Retry};
    env.on_error = [&](const rt::Error&) { write_bytes(env.path(), good); };
    EXPECT_TRUE(env.open());
    ASSERT_EQ(env.errors.size(), 1u);
    EXPECT_EQ(env.errors[0].code, 1012);
}

TEST(Open, CloseAllIsSafeTwiceAndWithNothingOpen) {
    Env env;
    env.ws->close_all();
    env.write_table(two_items());
    ASSERT_TRUE(env.open());
    rt::DBCLOSEALL();
    rt::DBCLOSEALL();
    env.ws->close_all();
    EXPECT_TRUE(env.errors.empty());
}

TEST(Open, TheWorkspaceIsCurrentWhileItLives) {
    rt::Vm vm;
    EXPECT_THROW(rt::Workspace::current(), rt::FatalError);
    {
        rt::Workspace outer(vm, "", rt::platform_file_io());
        EXPECT_EQ(&rt::Workspace::current(), &outer);
        {
            rt::Workspace inner(vm, "/tmp", rt::platform_file_io());
            EXPECT_EQ(&rt::Workspace::current(), &inner);
        }
        EXPECT_EQ(&rt::Workspace::current(), &outer);
    }
    EXPECT_THROW(rt::Workspace::current(), rt::FatalError);
}

} // namespace

namespace {

using namespace dbf_test;

// A level 7 table with a number in level 7's own encoding: the table opens,
// its other fields read, and no name finds the field it keeps unread, so that
// a program that wants it meets a field that is not there.
TEST(Open, ALevel7FieldOfAnotherEncodingIsFoundByNoName) {
    tools::Layout seven;
    seven.version = 0x8C;
    seven.level7 = true;
    tools::TableWriter w({{"ID", 'I', 4, 0}, {"DESCRICAO", 'C', 8, 0}}, seven);
    w.add({std::string("\x80\x00\x00\x01", 4), std::string("Parafuso")});
    Env env;
    env.write_table(w);
    ASSERT_TRUE(env.open());
    EXPECT_TRUE(env.errors.empty());
    EXPECT_EQ(rt::FCOUNT(), 2);
    EXPECT_EQ(rt::FIELDPOS("ID"), 0);
    EXPECT_FALSE(rt::field_get("ID").has_value());
    EXPECT_EQ(rt::field_get("DESCRICAO")->string(), "Parafuso");
}

} // namespace
