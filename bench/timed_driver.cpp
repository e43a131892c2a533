// The measuring driver and one in-process run of the program.
#include "timed_driver.hpp"

#include "host/runtime.hpp"
#include "routines.hpp"

namespace bench {

void TimedDriver::read_keys(const rt::Screen&, std::optional<std::chrono::milliseconds> timeout,
                            rt::KeySink& sink) {
    if (timeout && timeout->count() == 0) return; // nothing typed ahead
    waits_.push_back(Clock::now());
    at_wait();
    sink.put(next_ < keys_.size() ? keys_[next_++] : 27);
}

int run_program(const std::string& dir, TimedDriver& driver) {
    rt::RunConfig cfg;
    cfg.working_dir = dir;
    rt::StringErrorStream err;
    return rt::run(driver, cfg, varneli::register_routines, err);
}

} // namespace bench
