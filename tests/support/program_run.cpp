// The in-process program runner of the screen tests.
#include "support/program_run.hpp"

#include "host/runtime.hpp"
#include "program_info.hpp"
#include "routines.hpp"
#include "text/cp437.hpp"
#include "text/utf8.hpp"

#include <cstdlib>
#include <sstream>

namespace testing_support {

// Queues scripted input and settings, runs the program in-process against the headless driver, and
// copies what the driver recorded into a RunResult for the helpers below to search, render and
// compare. The input calls all append to the driver's one script, so their order is the order of
// typing. Keys, file layer, alerts and trigger must be set before run(), which reads them once at
// its start. The driver's snapshots and the fired flag stay with the object and are not reset by
// run().
ProgramRun::ProgramRun(rt::DeviceSize size) : driver_(size) {}

ProgramRun& ProgramRun::keys(std::initializer_list<int> each) {
    driver_.keys(each);
    return *this;
}

ProgramRun& ProgramRun::batch(std::vector<int> keys) {
    driver_.type(std::move(keys));
    return *this;
}

ProgramRun& ProgramRun::text(const std::string& typed) {
    // Through unsigned char a byte such as 0x82 becomes key 130; a signed char could make it
    // negative.
    for (unsigned char c : typed) driver_.type({c});
    return *this;
}

ProgramRun& ProgramRun::noalert() {
    alerts_ = false;
    return *this;
}

ProgramRun& ProgramRun::files(std::shared_ptr<rt::FileIo> layer) {
    files_ = std::move(layer);
    return *this;
}

// Only stores the pair, so a second call replaces the first; run() hooks them to the driver's
// waits.
ProgramRun& ProgramRun::when_shown(std::function<bool(const rt::Screen&)> shows,
                                   std::function<void()> action) {
    trigger_ = std::move(shows);
    action_ = std::move(action);
    return *this;
}

RunResult ProgramRun::run() {
    RunResult r;
    if (trigger_) {
        // A wait that hands out a batch, and the one after the last batch.
        for (std::size_t n = 1; n <= driver_.batches_left() + 1; ++n)
            driver_.on_wait(n, [this] {
                // The driver stores the snapshot before it calls the action, so back() is the
                // screen of this very wait.
                if (fired_ || !trigger_(driver_.snapshots().back())) return;
                fired_ = true;
                action_();
            });
    }
    rt::RunConfig cfg;
    cfg.program_name = varneli::kProgramName;
    cfg.working_dir = dir_.path().string();
    cfg.alerts = alerts_;
    cfg.files = files_;
    rt::StringErrorStream err;
    r.exit_code = rt::run(driver_, cfg, varneli::register_routines, err);
    r.script_exhausted = driver_.script_exhausted();
    r.err = err.text();
    r.driver_started = driver_.started();
    r.waits = driver_.snapshots();
    r.cells_drawn = driver_.cells_drawn();
    // The headless driver keeps the last screen it was shown; the run shows
    // the final screen when it ends.
    r.final_screen = driver_.last_shown();
    return r;
}

// `after` is matched by address, so it must point into r.waits: a copy of a screen is never found
// and gives null. The result points there too, and lasts only as long as r.
const rt::Screen* first_screen(const RunResult& r,
                               const std::function<bool(const rt::Screen&)>& shows,
                               const rt::Screen* after) {
    bool looking = after == nullptr;
    for (const rt::Screen& s : r.waits) {
        if (looking && shows(s)) return &s;
        // Tested after the match, so that `after` itself is not returned and the search starts at
        // the next wait.
        if (&s == after) looking = true;
    }
    return nullptr;
}

// The pointers refer into r.waits, so r must outlive them.
std::vector<const rt::Screen*> screens_where(const RunResult& r,
                                             const std::function<bool(const rt::Screen&)>& shows) {
    std::vector<const rt::Screen*> out;
    for (const rt::Screen& s : r.waits)
        if (shows(s)) out.push_back(&s);
    return out;
}

char cp437_byte(char32_t glyph) {
    const auto b = rt::cp437::from_unicode(glyph);
    return b ? static_cast<char>(*b) : '?';
}

// One byte per cell, so an index into the string is the screen column; in row_text a glyph may
// take several bytes.
std::string row_bytes(const rt::Screen& s, int row) {
    std::string out;
    for (int c = 0; c < s.cols(); ++c) out += cp437_byte(s.at(row, c).ch);
    return out;
}

std::string row_text(const rt::Screen& s, int row) {
    std::string out;
    for (int c = 0; c < s.cols(); ++c) rt::append_utf8(out, s.at(row, c).ch);
    return out;
}

std::string screen_text(const rt::Screen& s) {
    std::string out;
    for (int r = 0; r < s.rows(); ++r) out += row_text(s, r) + "\n";
    return out;
}

std::string color_at(const rt::Screen& s, int row, int col) {
    auto a = s.at(row, col).attr;
    return std::to_string(rt::fg_of(a)) + "/" + std::to_string(rt::bg_of(a));
}

std::string screen_diff(const rt::Screen& expected, const rt::Screen& actual) {
    std::ostringstream d;
    // Sizes come first because the loops index both screens by the expected one's bounds.
    if (expected.rows() != actual.rows() || expected.cols() != actual.cols()) {
        d << "size " << expected.rows() << "x" << expected.cols() << " expected, got "
          << actual.rows() << "x" << actual.cols() << "\n";
        return d.str();
    }
    int shown = 0;
    for (int r = 0; r < expected.rows(); ++r)
        for (int c = 0; c < expected.cols(); ++c) {
            const auto& e = expected.at(r, c);
            const auto& a = actual.at(r, c);
            if (e == a) continue;
            // Counted before printing: 40 differences are listed, and the 41st ends the report
            // with "...".
            if (++shown > 40) {
                d << "...\n";
                return d.str();
            }
            std::string eg, ag;
            rt::append_utf8(eg, e.ch);
            rt::append_utf8(ag, a.ch);
            d << "(" << r << "," << c << "): expected '" << eg << "' " << color_at(expected, r, c)
              << ", got '" << ag << "' " << color_at(actual, r, c) << "\n";
        }
    return d.str();
}

} // namespace testing_support
