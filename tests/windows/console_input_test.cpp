// The console driver's key wait on a real console: key events put into the
// console's input come out as the runtime's keys, other events are dropped,
// the wait ends at its timeout or at the first key, Ctrl+Break is the
// break key, and a resize repaints.
#include "console_probe.hpp"

#include "term/keys.hpp"
#include "term/screen.hpp"
#include "term/wincon/control_signals.hpp"
#include "term/wincon/wincon_driver.hpp"
#include "vm/exit.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace key = rt::key;
using Clock = std::chrono::steady_clock;

// Runs a started driver against the console of the test process: a test queues input records or
// calls the control handler, then takes the outcome from read_key. The fixture owns the driver and
// a 25 by 80 screen model that read_key is given on each wait. The driver has to be started before
// a wait and stopped afterwards, and the input is emptied on both sides so that tests do not feed
// each other. Control events take another way in than key records, through the static handler in
// ControlSignals.
class ConsoleInput : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.start();
        // Emptied only once the driver runs, so records queued before or during the start are not
        // read as this test's keys.
        probe::discard_input();
    }
    void TearDown() override {
        driver.stop();
        probe::discard_input();
    }
    // Drains what is ready: with a zero timeout read_key gives nullopt when no key is left, and
    // that ends the loop.
    std::vector<int> keys_ready() {
        std::vector<int> keys;
        while (auto k = driver.read_key(screen, 0ms)) keys.push_back(*k);
        return keys;
    }

    rt::WinConsoleDriver driver;
    rt::Screen screen{25, 80};
};

INPUT_RECORD mouse_click() {
    INPUT_RECORD r{};
    r.EventType = MOUSE_EVENT;
    r.Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
    return r;
}

INPUT_RECORD focus_event() {
    INPUT_RECORD r{};
    r.EventType = FOCUS_EVENT;
    r.Event.FocusEvent.bSetFocus = TRUE;
    return r;
}

TEST_F(ConsoleInput, KeyEventsBecomeKeysAndOtherEventsAreDropped) {
    probe::press({{'A', L'a'}, {'C', 3, LEFT_CTRL_PRESSED}});
    // These stand between two groups of keys on purpose: if read_key gave up at a dropped event,
    // keys_ready would stop here and the later keys would be missing.
    probe::send({mouse_click(), focus_event()});
    // The repeat count of 2 makes Down appear twice. Five keys pressed make ten records, and the
    // key-up half gives nothing, so six keys are expected.
    probe::press({{VK_DOWN, 0, ENHANCED_KEY, 2}, {'C', L'c', LEFT_ALT_PRESSED}, {VK_ESCAPE, 0x1B}});
    EXPECT_EQ(keys_ready(),
              (std::vector<int>{'a', key::CtrlC, key::Down, key::Down, key::AltC, key::Esc}));
}

TEST_F(ConsoleInput, WaitWithoutKeyEndsAtItsTimeoutHavingShownTheScreen) {
    screen.write(2, 0, "waiting", rt::attr_of(7, 0));
    // Already queued when the wait begins, so the wait must drop it and still last its full 200
    // ms.
    probe::send({mouse_click()});
    const auto t0 = Clock::now();
    EXPECT_EQ(driver.read_key(screen, 200ms), std::nullopt);
    EXPECT_GE(Clock::now() - t0, 200ms);
    probe::ActiveBuffer out;
    EXPECT_EQ(probe::text(out.handle(), 2, 0, 7), L"waiting");
}

TEST_F(ConsoleInput, KeyTypedDuringTheWaitEndsIt) {
    std::thread typist([] {
        // Gives the main thread time to enter its wait, so the key arrives during it.
        std::this_thread::sleep_for(100ms);
        probe::press({{'X', L'x'}});
    });
    // No timeout here, so the wait has no limit and needs the typist's key to end.
    const std::optional<int> k = driver.read_key(screen, std::nullopt);
    typist.join();
    EXPECT_EQ(k, std::optional<int>('x'));
}

// Ctrl+Break pressed while the program waits: the console calls the
// handler on a thread of its own, which wakes the wait, and the wait ends
// with the break key. Where the console cannot raise the event on request
// (wine's cannot), the handler is called as the console calls it, on a
// thread of its own during the wait.
TEST_F(ConsoleInput, CtrlBreakDuringTheWaitIsTheBreakKey) {
    std::thread console([] {
        std::this_thread::sleep_for(100ms);
        if (!::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0))
            rt::wincon::ControlSignals::on_console_event(CTRL_BREAK_EVENT);
    });
    const std::optional<int> k = driver.read_key(screen, 5s);
    console.join();
    EXPECT_EQ(k, std::optional<int>(key::CtrlBreak));
}

TEST_F(ConsoleInput, CtrlBreakTakenByTheHandlerIsTheBreakKeyOnce) {
    EXPECT_TRUE(rt::wincon::ControlSignals::on_console_event(CTRL_BREAK_EVENT));
    probe::press({{VK_CANCEL, 3, LEFT_CTRL_PRESSED}}); // the key event that comes with it
    EXPECT_EQ(keys_ready(), (std::vector<int>{key::CtrlBreak}));
}

TEST_F(ConsoleInput, CtrlCEventIsTakenAndNoKey) {
    EXPECT_TRUE(rt::wincon::ControlSignals::on_console_event(CTRL_C_EVENT));
    EXPECT_EQ(keys_ready(), std::vector<int>{});
}

TEST_F(ConsoleInput, ClosingTheConsoleEndsTheWaitAndHoldsTheProcessUntilGivenBack) {
    screen.write(0, 0, "run", rt::attr_of(7, 0));
    std::atomic<bool> returned{false};
    std::atomic<bool> given_back_when_returned{false};
    std::thread console([&] {
        rt::wincon::ControlSignals::on_console_event(CTRL_CLOSE_EVENT);
        // What the console shows when the handler lets the process end.
        probe::ActiveBuffer out;
        // Read straight after the handler returns: row 0 no longer showing "run" means the
        // driver's screen was taken down before the handler let go.
        given_back_when_returned = probe::text(out.handle(), 0, 0, 3) != L"run";
        returned = true;
    });
    int signal_number = 0;
    try {
        driver.read_key(screen, 5s);
    } catch (const rt::TerminateSignal& t) { signal_number = t.signal_number; }
    EXPECT_EQ(signal_number, 1);
    // Leaves a handler that does not hold the process time to return and set the flag.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(returned);
    // Must come before the join: the handler is held until the driver stops, so joining first
    // would hang. TearDown then stops the driver a second time.
    driver.stop();
    console.join();
    EXPECT_TRUE(given_back_when_returned);
}

TEST_F(ConsoleInput, ResizeRepaintsTheScreen) {
    screen.write(1, 0, "grid", rt::attr_of(0, 7));
    driver.show(screen);
    probe::ActiveBuffer out;
    // The driver still takes this cell to be 'g', so a show of changed cells alone would leave the
    // '#'; it goes only if everything is painted again.
    probe::put(out.handle(), 1, 0, probe::Glyph{L'#', 0x07});
    INPUT_RECORD resized{};
    resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
    resized.Event.WindowBufferSizeEvent.dwSize = probe::info(out.handle()).dwSize;
    probe::send({resized});
    EXPECT_EQ(driver.read_key(screen, 100ms), std::nullopt);
    // 0x70 is attr_of(0, 7): foreground 0 in the low four bits, background 7 in the high four.
    EXPECT_EQ(probe::cell(out.handle(), 1, 0), (probe::Glyph{L'g', 0x70}));
}

} // namespace
