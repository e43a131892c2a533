// The platform's file layer as the table driver sees it: an open file and
// its name tell the same identity, a name that leads elsewhere tells
// another, a folder lists its names for the lookup that ignores case, reads
// and writes work at offsets past 4 GiB, and a closed file refuses every
// call instead of reaching a handle that is no longer its own.
#include "dbf/file_io.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using testing_support::TempDir;

void write_file(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(FileIo, AnOpenFileAndItsNameTellTheSameIdentityUntilTheNameLeadsElsewhere) {
    TempDir dir;
    const auto path = (dir / "ITENS.dbf").string();
    write_file(path, "twelve bytes");
    auto io = rt::platform_file_io();
    rt::OpenedFile o = io->open(path, {true, true});
    ASSERT_TRUE(o.ok()) << o.error.code;
    const rt::StatResult held = o.file->stat();
    const rt::StatResult named = io->stat(path);
    ASSERT_TRUE(held.ok() && named.ok()) << held.error.code << " " << named.error.code;
    EXPECT_EQ(held.stat.size, 12);
    EXPECT_EQ(held.stat.links, 1u);
    EXPECT_EQ(held.stat.device, named.stat.device);
    EXPECT_EQ(held.stat.file, named.stat.file);
    EXPECT_EQ(named.stat.size, 12);

    const auto other = (dir / "other.dbf").string();
    write_file(other, "x");
    const rt::StatResult elsewhere = io->stat(other);
    ASSERT_TRUE(elsewhere.ok());
    EXPECT_NE(elsewhere.stat.file, held.stat.file);
    EXPECT_EQ(io->stat((dir / "missing.dbf").string()).error.code, rt::dos::FileNotFound);
    EXPECT_TRUE(o.file->close().ok());
}

TEST(FileIo, AFolderListsEveryNameButItsOwnEntries) {
    TempDir dir;
    for (const char* n : {"ITENS.DBF", "notes.txt", "Zeta.Dbf"}) write_file(dir / n, "");
    rt::FolderListing l = rt::platform_file_io()->list(dir.path().string());
    ASSERT_TRUE(l.ok()) << l.error.code;
    std::sort(l.names.begin(), l.names.end());
    EXPECT_EQ(l.names, (std::vector<std::string>{"ITENS.DBF", "Zeta.Dbf", "notes.txt"}));
    EXPECT_FALSE(rt::platform_file_io()->list((dir / "no such folder").string()).ok());
}

TEST(FileIo, ReadsAndWritesReachOffsetsPastFourGibibytes) {
    TempDir dir;
    const auto path = (dir / "big.dbf").string();
    write_file(path, "");
    constexpr std::int64_t far = (std::int64_t{1} << 32) + 7;
    std::filesystem::resize_file(path,
                                 static_cast<std::uintmax_t>(far) + 4); // sparse where it can be
    rt::OpenedFile o = rt::platform_file_io()->open(path, {true, true});
    ASSERT_TRUE(o.ok()) << o.error.code;
    ASSERT_EQ(o.file->write("abcd", 4, far).value, 4);
    char back[8] = {};
    const rt::IoResult r = o.file->read(back, sizeof back, far);
    EXPECT_EQ(r.value, 4); // the file ends there
    EXPECT_EQ(std::string(back, 4), "abcd");
    EXPECT_EQ(o.file->read(back, sizeof back, far + 4).value, 0);
    EXPECT_EQ(o.file->stat().stat.size, far + 4);
}

TEST(FileIo, AClosedFileRefusesEveryCall) {
    TempDir dir;
    const auto path = (dir / "ITENS.dbf").string();
    write_file(path, "bytes");
    rt::OpenedFile o = rt::platform_file_io()->open(path, {true, true});
    ASSERT_TRUE(o.ok());
    ASSERT_TRUE(o.file->close().ok());
    char b[4];
    EXPECT_FALSE(o.file->read(b, sizeof b, 0).ok());
    EXPECT_FALSE(o.file->write("x", 1, 0).ok());
    EXPECT_FALSE(o.file->stat().ok());
    EXPECT_FALSE(o.file->sync().ok());
    EXPECT_FALSE(o.file->close().ok());
    // The lock went with the close: the file opens again.
    EXPECT_TRUE(rt::platform_file_io()->open(path, {true, true}).ok());
}

using Dir = std::filesystem::path;

// The first failure of opening `name` in `dir` as `mode` says and asking
// the open file what it is.
rt::FileError open_and_stat(const Dir& dir, const char* name, rt::OpenMode mode) {
    rt::OpenedFile o = rt::platform_file_io()->open((dir / name).string(), mode);
    if (!o.ok()) return o.error;
    return o.file->stat().error;
}

// The failures, each in a folder that holds the file ITENS.dbf and the
// folder folder.dbf.
rt::FileError missing_file(const Dir& d) { return open_and_stat(d, "missing.dbf", {true, false}); }
rt::FileError missing_name(const Dir& d) {
    return rt::platform_file_io()->stat((d / "missing.dbf").string()).error;
}
rt::FileError name_under_a_file(const Dir& d) {
    return open_and_stat(d, "ITENS.dbf/x", {true, false});
}
rt::FileError folder_to_write(const Dir& d) {
    return open_and_stat(d, "folder.dbf", {true, false});
}
rt::FileError folder_to_read(const Dir& d) {
    return open_and_stat(d, "folder.dbf", {false, false});
}
rt::FileError read_after_close(const Dir& d) {
    rt::OpenedFile o = rt::platform_file_io()->open((d / "ITENS.dbf").string(), {});
    if (!o.ok()) return {};
    o.file->close();
    char b[4];
    return o.file->read(b, sizeof b, 0).error;
}
#ifndef _WIN32
rt::FileError file_held_elsewhere(const Dir& d) {
    auto io = rt::platform_file_io();
    const rt::OpenedFile held = io->open((d / "ITENS.dbf").string(), {true, true});
    return io->open((d / "ITENS.dbf").string(), {true, true}).error;
}
#endif

struct Failure {
    const char* what;
    rt::FileError posix;   // the shown code and the errno
    rt::FileError windows; // the shown code and GetLastError()
    rt::FileError (*call)(const Dir&);
};

TEST(FileIo, AFailureKeepsTheSystemsOwnErrorBesideTheShownCode) {
    TempDir dir;
    write_file(dir / "ITENS.dbf", "bytes");
    std::filesystem::create_directory(dir / "folder.dbf");
    const Failure failures[] = {
        {"a missing file", {2, ENOENT}, {2, 2}, missing_file},
        {"a missing name looked at", {2, ENOENT}, {2, 2}, missing_name},
        {"a name under a file", {3, ENOTDIR}, {3, 3}, name_under_a_file},
        {"a folder opened for writing", {5, EISDIR}, {5, 5}, folder_to_write},
        // POSIX opens a folder to read; the layer itself refuses to read it
        // as a table, so no system call failed.
        {"a folder opened to read", {30, 0}, {5, 5}, folder_to_read},
        // The layer's own refusal on Windows, the system's on POSIX.
        {"a read after the close", {6, EBADF}, {6, 0}, read_after_close},
#ifndef _WIN32
        // (The Windows layer tries a refused open again for 2.5 s first.)
        {"a file another open holds", {32, EWOULDBLOCK}, {32, 32}, file_held_elsewhere},
#endif
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
#ifdef _WIN32
        const rt::FileError expected = f.windows;
#else
        const rt::FileError expected = f.posix;
#endif
        const rt::FileError got = f.call(dir.path());
        EXPECT_EQ(got.code, expected.code);
        EXPECT_EQ(got.system, expected.system);
    }
}

TEST(FileIo, TheSystemsErrorIsWordedAsTheSystemWordsIt) {
    EXPECT_EQ(rt::system_error_words(0), "");
#ifdef _WIN32
    // The message is in the system's language; the number leads it.
    const std::string words = rt::system_error_words(112);
    EXPECT_EQ(words.rfind("Windows error 112: ", 0), 0u) << words;
    EXPECT_GT(words.size(), std::string("Windows error 112: ").size()) << words;
    EXPECT_NE(words.back(), '\n');
#else
    EXPECT_EQ(rt::system_error_words(ENOSPC),
              "errno " + std::to_string(ENOSPC) + " ENOSPC: No space left on device");
    EXPECT_EQ(rt::system_error_words(EWOULDBLOCK),
              "errno " + std::to_string(EAGAIN) + " EAGAIN: Resource temporarily unavailable");
    EXPECT_EQ(rt::system_error_words(100000), "errno 100000");
#endif
}

} // namespace
