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
    ASSERT_TRUE(o.ok()) << o.error;
    const rt::StatResult held = o.file->stat();
    const rt::StatResult named = io->stat(path);
    ASSERT_TRUE(held.ok() && named.ok()) << held.error << " " << named.error;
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
    EXPECT_EQ(io->stat((dir / "missing.dbf").string()).error, rt::dos::FileNotFound);
    EXPECT_TRUE(o.file->close().ok());
}

TEST(FileIo, AFolderListsEveryNameButItsOwnEntries) {
    TempDir dir;
    for (const char* n : {"ITENS.DBF", "notes.txt", "Zeta.Dbf"}) write_file(dir / n, "");
    rt::FolderListing l = rt::platform_file_io()->list(dir.path().string());
    ASSERT_TRUE(l.ok()) << l.error;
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
    ASSERT_TRUE(o.ok()) << o.error;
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

} // namespace
