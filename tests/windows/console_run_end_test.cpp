// The ways a run ends at a key wait on the Windows console, through the
// runtime's terminal as the program meets them: Ctrl+Break cancels exactly
// as Alt+C does, Ctrl+C is a key, and a closing console ends the run as a
// hang-up does.
#include "console_probe.hpp"

#include "term/keyboard.hpp"
#include "term/keys.hpp"
#include "term/terminal.hpp"
#include "term/wincon/control_signals.hpp"
#include "term/wincon/wincon_driver.hpp"
#include "vm/exit.hpp"
#include "vm/vm.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace {

struct Case {
    const char* name;
    // What the operator does; a console event whose handler stays held
    // (a closing console) runs on a thread of its own, returned.
    std::function<std::thread()> operator_does;
    const char* ending; // "cancel", "hang-up", or the key read
    int key = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RunEnd : public ::testing::TestWithParam<Case> {};

TEST_P(RunEnd, AtTheKeyWait) {
    const Case& c = GetParam();
    rt::Vm vm;
    rt::WinConsoleDriver driver;
    driver.start();
    probe::discard_input();
    std::string ending;
    int key = 0;
    std::thread console;
    {
        rt::Terminal term(driver, vm);
        console = c.operator_does();
        try {
            key = rt::INKEY(2.0);
            ending = "key";
        } catch (const rt::CancelSignal& cancel) {
            ending = cancel.message.rfind("Cancelled at: ", 0) == 0 ? "cancel" : cancel.message;
        } catch (const rt::TerminateSignal& t) {
            ending = t.signal_number == 1 ? "hang-up" : "signal " + std::to_string(t.signal_number);
        }
    }
    driver.stop();
    if (console.joinable()) console.join();
    EXPECT_EQ(ending, c.ending);
    EXPECT_EQ(key, c.key);
}

const Case kCases[] = {
    {"alt_c",
     [] {
         probe::press({{'C', L'c', LEFT_ALT_PRESSED}});
         return std::thread();
     },
     "cancel"},
    {"ctrl_break",
     [] {
         rt::wincon::ControlSignals::on_console_event(CTRL_BREAK_EVENT);
         return std::thread();
     },
     "cancel"},
    {"ctrl_c_is_a_key",
     [] {
         probe::press({{'C', 3, LEFT_CTRL_PRESSED}});
         return std::thread();
     },
     "key", rt::key::CtrlC},
    {"closing_console",
     [] {
         return std::thread([] { rt::wincon::ControlSignals::on_console_event(CTRL_CLOSE_EVENT); });
     },
     "hang-up"},
};

INSTANTIATE_TEST_SUITE_P(Ways, RunEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
