// A program holding a POSIX record lock on the table keeps it from opening,
// seen through the whole program: the alert offers Retry until the lock goes.
#include "edit_screens.hpp"
#include "support/record_locker.hpp"

#include "term/keys.hpp"

#include <memory>

namespace {

using namespace browse_screens;
using namespace edit_screens;
using namespace testing_support;
namespace key = rt::key;

TEST(TableDurability, ARecordLockOfAnotherProgramIsOpenError32UntilItGoes) {
    ProgramRun run;
    const auto path = write_items(run.dir().path(), numbered_items(3));
    auto other = std::make_unique<RecordLocker>(path.string(), RecordLocker::kHoldOneByte);
    ASSERT_EQ(other->line(), "held");
    // Retry while the other program holds its lock, then again once it ended.
    run.keys({'R'});
    run.driver().on_wait(2, [&] { other.reset(); });
    run.keys({'R', key::Esc});
    auto r = run.run();
    ASSERT_GE(r.waits.size(), 3u);
    for (int w : {0, 1}) {
        EXPECT_TRUE(shows(r.waits[w], "Error DBFNTX/1001  Open error: ITENS.dbf"))
            << screen_text(r.waits[w]);
        EXPECT_TRUE(shows(r.waits[w], "(DOS Error 32)")) << screen_text(r.waits[w]);
        EXPECT_TRUE(shows(r.waits[w], " Quit    Retry    Default ")) << screen_text(r.waits[w]);
    }
    EXPECT_TRUE(shows(r.waits[2], "Mod_1: 0 Mod_2: 1 Campo: COD")) << screen_text(r.waits[2]);
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

} // namespace
