// The ways a run ends other than ESC: cancel with Alt+C, a terminating
// signal, an internal fault. Each gives the device back, closes the table
// and says what happened.
#include "support/item_tables.hpp"
#include "support/program_run.hpp"

#include "host/runtime.hpp"
#include "term/keys.hpp"
#include "vm/exit.hpp"

#include <gtest/gtest.h>

#include "support/exclusive_hold.hpp"

#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace {

// True when another open of the file can take its lock: the run let go of it.
bool lock_released(const std::filesystem::path& p) { return free_to_hold(p.string()); }

TEST(RunExit, AltCCancelsWithTheTraceAndClosesTheTable) {
    ProgramRun run;
    auto path = write_items(run.dir().path(), numbered_items(4));
    run.keys({rt::key::Down, rt::key::AltC});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.rfind("Cancelled at: DBEDIT(0)\nCalled from MAIN(", 0), 0u) << r.err;
    EXPECT_FALSE(r.driver_started) << "the terminal is given back";
    EXPECT_TRUE(lock_released(path));
}

TEST(RunExit, TerminatingSignalAtAKeyWaitClosesTheTable) {
    ProgramRun run;
    auto path = write_items(run.dir().path(), numbered_items(4));
    run.keys({rt::key::Down});
    run.driver().on_wait(2, [] { throw rt::TerminateSignal{15}; });
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 128 + 15);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(r.driver_started);
    EXPECT_TRUE(lock_released(path));
}

// A run in `dir` whose MAIN fails inside the runtime with `what`.
int run_with_internal_fault(rt::HeadlessDriver& driver, const std::filesystem::path& dir,
                            const std::string& what, rt::ErrorStream& err) {
    rt::RunConfig cfg;
    cfg.working_dir = dir.string();
    return rt::run(
        driver, cfg,
        [what](rt::Vm& vm) {
            vm.register_routine(
                "MAIN", [what](const rt::Args&) -> rt::Value { throw std::logic_error(what); });
        },
        err);
}

TEST(RunExit, InternalFaultIsLoggedToHbOutLogWithExitCodeOne) {
    TempDir dir;
    rt::HeadlessDriver driver;
    rt::StringErrorStream err;
    int code = run_with_internal_fault(driver, dir.path(), "screen model out of step", err);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(driver.started());
    EXPECT_NE(err.text().find("screen model out of step"), std::string::npos);
    std::string log = file_bytes(dir / "hb_out.log");
    EXPECT_NE(log.find("screen model out of step"), std::string::npos);
    // A second fault is appended, not written over the first.
    run_with_internal_fault(driver, dir.path(), "second", err);
    log = file_bytes(dir / "hb_out.log");
    EXPECT_NE(log.find("screen model out of step"), std::string::npos);
    EXPECT_NE(log.find("second"), std::string::npos);
}

TEST(RunExit, InternalFaultLeavesALinkAtHbOutLogAlone) {
    // In a shared folder a link at the log's name would have the program
    // append to whatever file it names.
    TempDir dir;
    std::ofstream(dir / "other.txt") << "keep\n";
    std::filesystem::create_symlink("other.txt", dir / "hb_out.log");
    rt::HeadlessDriver driver;
    rt::StringErrorStream err;
    EXPECT_EQ(run_with_internal_fault(driver, dir.path(), "screen model out of step", err), 1);
    EXPECT_NE(err.text().find("screen model out of step"), std::string::npos) << "still told";
    EXPECT_EQ(file_bytes(dir / "other.txt"), "keep\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "hb_out.log"));
    EXPECT_EQ(std::filesystem::read_symlink(dir / "hb_out.log"), "other.txt");
}

TEST(RunExit, QuitMessageReachesTheErrorStreamAsGlyphs) {
    TempDir dir;
    rt::HeadlessDriver driver;
    rt::RunConfig cfg;
    cfg.working_dir = dir.path().string();
    cfg.alerts = false;
    rt::StringErrorStream err;
    // A name holding the start of a terminal control sequence and a CP437
    // letter, as a field name read from a table's header may.
    int code = rt::run(
        driver, cfg,
        [](rt::Vm& vm) {
            vm.register_routine("MAIN", [&vm](const rt::Args&) -> rt::Value {
                return vm.read_name("\x1B[2JPRE\x87O", rt::CallSite{7});
            });
        },
        err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.text(), "Error BASE/1003  Variable does not exist: \u2190[2JPRE\u00E7O\n"
                          "Called from MAIN(7)  \n");
}

} // namespace
