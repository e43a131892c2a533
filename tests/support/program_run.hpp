// Runs the whole program in-process under the headless driver, in a fresh
// temporary working directory, and keeps what a user would see or find: the
// screen at every key wait and at the end, the cursor, the exit code and the
// error stream. The table is whatever the test put into the directory.
#pragma once

#include "dbf/file_io.hpp"
#include "support/headless_driver.hpp"
#include "support/temp_dir.hpp"
#include "term/screen.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    int exit_code = -1;
    std::string err;               // the error stream
    std::vector<rt::Screen> waits; // the screen at each key wait
    // At each key wait, the cells changed since the run began (the driver
    // counts from each look at the keyboard to the next).
    std::vector<std::uint64_t> cells_drawn;
    rt::Screen final_screen;       // the screen when the run ended
    bool script_exhausted = false; // the program waited for more keys
    bool driver_started = false;   // the device not given back at the end
};

class ProgramRun {
  public:
    explicit ProgramRun(rt::DeviceSize size = {25, 80});

    TempDir& dir() { return dir_; }
    rt::HeadlessDriver& driver() { return driver_; }
    // Each key a batch of its own (typed one at a time, after the program waited).
    ProgramRun& keys(std::initializer_list<int> each);
    // One batch: keys typed ahead of each other.
    ProgramRun& batch(std::vector<int> keys);
    ProgramRun& text(const std::string& typed); // each byte a batch of its own
    ProgramRun& noalert();
    // The file layer the run reaches its table through (the operating
    // system's when none is given): one that counts or fails calls.
    ProgramRun& files(std::shared_ptr<rt::FileIo> layer);
    // Runs `action` once, at the first key wait whose screen `shows` holds
    // for, before that wait's keys are handed out: the world changing while
    // the operator looks at that screen. It watches every wait, so a run
    // that uses it sets no action of its own on the driver's waits.
    ProgramRun& when_shown(std::function<bool(const rt::Screen&)> shows,
                           std::function<void()> action);

    RunResult run();

  private:
    TempDir dir_;
    rt::HeadlessDriver driver_;
    bool alerts_ = true;
    std::shared_ptr<rt::FileIo> files_ = rt::platform_file_io();
    std::function<bool(const rt::Screen&)> trigger_;
    std::function<void()> action_;
    bool fired_ = false;
};

// The first screen the run waited at, after `after` when one is given, that
// `shows` holds for; null when there is none. Tests find the moment they
// look at by what the operator sees then, not by counting waits.
const rt::Screen* first_screen(const RunResult& r,
                               const std::function<bool(const rt::Screen&)>& shows,
                               const rt::Screen* after = nullptr);
// Every screen the run waited at that `shows` holds for, in order.
std::vector<const rt::Screen*> screens_where(const RunResult& r,
                                             const std::function<bool(const rt::Screen&)>& shows);

// The screen as text rows (the cells' glyphs in UTF-8) and as one letter per
// cell for the colours, for whole-screen comparisons.
std::string screen_text(const rt::Screen& s);
std::string row_text(const rt::Screen& s, int row); // UTF-8
// The CP437 byte of a glyph, '?' for one code page 437 does not show.
char cp437_byte(char32_t glyph);
std::string row_bytes(const rt::Screen& s, int row); // the glyphs as CP437 bytes
// The attribute of a cell as "fg/bg".
std::string color_at(const rt::Screen& s, int row, int col);
// A cell-by-cell difference of two screens, empty when equal.
std::string screen_diff(const rt::Screen& expected, const rt::Screen& actual);

} // namespace testing_support
