// SETMODE asks the device for the size and the screen takes the size the
// device then shows: a console that can resize shows the size asked for
// (within its largest window), a terminal keeps its own size with the
// request clamped to it, and a console that refuses keeps the size it had.
// MAXROW() and MAXCOL() follow, and SETMODE tells whether the size asked for
// is the one shown.
#include "support/headless_driver.hpp"
#include "term/output.hpp"
#include "term/terminal.hpp"
#include "vm/vm.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// A console that sizes itself to the request within its largest window.
class ResizingConsole : public rt::HeadlessDriver {
  public:
    ResizingConsole(rt::DeviceSize now, rt::DeviceSize largest)
        : HeadlessDriver(now), largest_(largest) {}
    rt::DeviceSize set_size(int rows, int cols) override {
        set_device_size({std::min(rows, largest_.rows), std::min(cols, largest_.cols)});
        return device_size();
    }

  private:
    rt::DeviceSize largest_;
};

// A console whose resize fails altogether.
class RefusingConsole : public rt::HeadlessDriver {
  public:
    using HeadlessDriver::HeadlessDriver;
    rt::DeviceSize set_size(int, int) override { return device_size(); }
};

enum class Device { Terminal, Resizing, Refusing };

struct Case {
    const char* name;
    Device device;
    rt::DeviceSize found, largest;
    int max_row, max_col; // after SETMODE(25, 80)
    bool result;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SetMode : public ::testing::TestWithParam<Case> {};

TEST_P(SetMode, ScreenTakesTheSizeTheDeviceShows) {
    const Case& c = GetParam();
    rt::Vm vm;
    rt::HeadlessDriver terminal(c.found);
    ResizingConsole resizing(c.found, c.largest);
    RefusingConsole refusing(c.found);
    rt::Driver& driver = c.device == Device::Terminal   ? static_cast<rt::Driver&>(terminal)
                         : c.device == Device::Resizing ? static_cast<rt::Driver&>(resizing)
                                                        : static_cast<rt::Driver&>(refusing);
    rt::Terminal term(driver, vm);
    EXPECT_EQ(rt::SETMODE(25, 80), c.result);
    EXPECT_EQ(rt::MAXROW(), c.max_row);
    EXPECT_EQ(rt::MAXCOL(), c.max_col);
}

const Case kCases[] = {
    {"console_larger_shrinks", Device::Resizing, {50, 132}, {60, 200}, 24, 79, true},
    {"console_smaller_grows", Device::Resizing, {20, 60}, {60, 200}, 24, 79, true},
    {"console_clamped_to_its_largest_window", Device::Resizing, {20, 60}, {22, 70}, 21, 69, false},
    {"console_refusing_keeps_its_size", Device::Refusing, {30, 100}, {30, 100}, 29, 99, false},
    {"terminal_larger_shows_the_request", Device::Terminal, {50, 132}, {50, 132}, 24, 79, true},
    {"terminal_smaller_clamps", Device::Terminal, {20, 60}, {20, 60}, 19, 59, false},
};

INSTANTIATE_TEST_SUITE_P(Devices, SetMode, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
