// The POSIX record locks of other programs against the table's open: a
// program holding one keeps the table out, and while the table is open no
// other program can take one. (On Windows no other program can open the file
// at all while the table holds it.)
#include "dbf_fixture.hpp"
#include "support/record_locker.hpp"

namespace {

using namespace dbf_test;

using testing_support::RecordLocker;

TEST(Open, AProgramHoldingARecordLockKeepsTheTableOutWithError32) {
    Env env;
    env.write_table(two_items());
    auto other = std::make_unique<RecordLocker>(env.path(), RecordLocker::kHoldOneByte);
    ASSERT_EQ(other->line(), "held");
    env.on_error = [&](const rt::Error&) {
        if (env.errors.size() == 2) other.reset(); // the other program ends
    };
    env.answers = {Answer::Retry, Answer::Retry};
    EXPECT_TRUE(env.open());
    ASSERT_EQ(env.errors.size(), 2u);
    for (const auto& e : env.errors) {
        expect_error(e, 1001, "Open error", 32);
        EXPECT_EQ(e.os_line(), "(DOS Error 32)");
    }
}

TEST(Open, WhileTheTableIsOpenARecordLockOfAnotherProgramIsRefused) {
    Env env;
    env.write_table(two_items());
    ASSERT_TRUE(env.open());
    EXPECT_EQ(RecordLocker(env.path(), RecordLocker::kTryLocks).line(), "refused refused");
    rt::DBCLOSEALL();
    EXPECT_EQ(RecordLocker(env.path(), RecordLocker::kTryLocks).line(), "got got");
}

} // namespace
