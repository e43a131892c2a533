// ITENS.dbf that is no file of bytes: a FIFO or a device under the name is
// a read error with the read fault's code, and a loop of symbolic links an
// open error with the code of a name that cannot be resolved; in each case
// the operator reads a "(DOS Error n)" line, and no table is left open.
#include "dbf_fixture.hpp"

#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace dbf_test;

struct Special {
    const char* what;
    std::function<void(const std::string& path)> make;
    int code;
    const char* description;
    int os_code;
};

TEST(Open, ANameThatLeadsToNoFileOfBytesIsReportedWithItsCode) {
    const Special cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 1010,
         "Read error", 30},
        {"a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         1010, "Read error", 30},
        {"a loop of links", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
         1001, "Open error", 1921},
    };
    for (const Special& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        c.make(env.path());
        EXPECT_FALSE(env.open());
        ASSERT_EQ(env.errors.size(), 1u);
        expect_error(env.errors[0], c.code, c.description, c.os_code);
        EXPECT_FALSE(rt::USED());
    }
}

} // namespace
