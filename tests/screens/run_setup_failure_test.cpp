// A failure while the run is being set up, before MAIN starts, leaves by
// the same ways out as one during the run: the device is given back, the
// error stream says what happened, the exit code tells how it ended.
#include "support/temp_dir.hpp"

#include "host/runtime.hpp"
#include "support/headless_driver.hpp"
#include "vm/exit.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

struct Case {
    const char* name;
    std::function<void()> failure; // what the program's registration runs into
    int exit_code;
    const char* err;
};

std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

class RunSetupFailure : public ::testing::TestWithParam<Case> {};

TEST_P(RunSetupFailure, GivesTheDeviceBackWithTheExitCode) {
    testing_support::TempDir dir;
    rt::HeadlessDriver driver;
    rt::RunConfig cfg;
    cfg.program_name = "varneli";
    cfg.working_dir = dir.path().string();
    rt::StringErrorStream err;
    bool main_ran = false;
    int code = -1;
    EXPECT_NO_THROW(code = rt::run(
                        driver, cfg,
                        [&](rt::Vm& vm) {
                            vm.register_routine("MAIN", [&](const rt::Args&) {
                                main_ran = true;
                                return rt::Value();
                            });
                            GetParam().failure();
                        },
                        err));
    EXPECT_EQ(code, GetParam().exit_code);
    EXPECT_FALSE(driver.started()) << "the device is given back";
    EXPECT_FALSE(main_ran);
    EXPECT_EQ(err.text(), GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RunSetupFailure,
    ::testing::Values(
        Case{"registration_fault", [] { throw std::runtime_error("symbol table damaged"); }, 1,
             "varneli: unrecoverable internal error: symbol table damaged\n"},
        Case{"terminating_signal", [] { throw rt::TerminateSignal{3}; }, 128 + 3, ""}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
