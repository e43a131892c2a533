// The ways a run ends other than ESC: cancel with Alt+C, a terminating
// signal, an internal fault. Each gives the device back, closes the table
// and says what happened; the log of a fault keeps the system's own error of
// every file error in it.
#include "support/faulty_file_io.hpp"
#include "support/item_tables.hpp"
#include "support/program_run.hpp"

#include "dbf/workarea.hpp"
#include "host/runtime.hpp"
#include "term/keys.hpp"
#include "vm/exit.hpp"

#include <gtest/gtest.h>

#include "support/exclusive_hold.hpp"

#include <cerrno>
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

// hb_out.log's one entry, without its first line (the time it was written).
std::string logged_fault(const std::filesystem::path& dir) {
    const std::string log = file_bytes(dir / "hb_out.log");
    EXPECT_EQ(log.rfind("Application Internal Error - ", 0), 0u) << log;
    return log.substr(log.find('\n') + 1);
}

#ifdef _WIN32
constexpr int kNotFound = 2, kNoSpace = 112;
#else
constexpr int kNotFound = ENOENT, kNoSpace = ENOSPC;
#endif

TEST(RunExit, AFileErrorRaisedWithNoHandlerIsLoggedWithTheSystemsError) {
    TempDir dir;
    rt::HeadlessDriver driver;
    rt::RunConfig cfg;
    cfg.working_dir = dir.path().string();
    cfg.program_name = "varneli";
    rt::StringErrorStream err;
    const int code = rt::run(
        driver, cfg,
        [](rt::Vm& vm) {
            vm.register_routine("MAIN", [](const rt::Args&) -> rt::Value {
                rt::set_error_handler({});
                rt::DBUSEAREA(true, rt::Value(), "ITENS", rt::Value(), false, false);
                return {};
            });
        },
        err);
    EXPECT_EQ(code, 1);
    const std::string fault = "runtime error with no error handler installed: "
                              "Error DBFNTX/1001  Open error: ITENS.dbf";
    EXPECT_EQ(err.text(), "varneli: unrecoverable internal error: " + fault + "\n")
        << "the error stream as before";
    EXPECT_EQ(logged_fault(dir.path()), "Unrecoverable error: " + fault + " (DOS Error 2; " +
                                            rt::system_error_words(kNotFound) + ")\n\n");
}

// A fault while a write the disk refused waits for the operator's answer:
// the close on the way out tries the old bytes again, which fails too.
TEST(RunExit, AFaultLogsTheSystemsErrorOfEachFailedCloseBesideIt) {
    auto seam = std::make_shared<FaultyFileIo>();
    ProgramRun run;
    run.files(seam);
    write_items(run.dir().path(), numbered_items(20));
    run.keys({rt::key::Enter, '7', rt::key::Enter});
    run.when_shown(
        [](const rt::Screen& s) { return screen_text(s).find("Write error") != std::string::npos; },
        [] { throw std::logic_error("screen model out of step"); });
    seam->fail(FaultyFileIo::Op::Write, rt::dos::DiskFull, FaultyFileIo::kAlways);
    const auto r = run.run();
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "varneli: unrecoverable internal error: screen model out of step\n"
                     "Error DBFNTX/1011  Write error: ITENS.dbf (DOS Error 112)\n")
        << "the error stream as before";
    EXPECT_EQ(logged_fault(run.dir().path()),
              "Unrecoverable error: screen model out of step\n"
              "Closing the tables: Error DBFNTX/1011  Write error: ITENS.dbf (DOS Error 112; " +
                  rt::system_error_words(kNoSpace) + ")\n\n");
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
