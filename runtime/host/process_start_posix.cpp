// On POSIX the driver is the terminal's through its terminfo description,
// and the error stream is the standard error as it is: a terminal there
// takes UTF-8, and a file or pipe gets the bytes unchanged.
#include "host/process_start.hpp"

#include "term/curses/curses_driver.hpp"

#include <cassert>
#include <iostream>

namespace rt {

std::unique_ptr<Driver> platform_driver(const Switches& s, const char* hb_gt_env) {
    constexpr std::string_view curses = "CRS";
    [[maybe_unused]] const std::string chosen = choose_driver(s, hb_gt_env, {&curses, 1}, curses);
    assert(chosen == curses);
    return std::make_unique<CursesDriver>();
}

std::ostream& process_error_stream() { return std::cerr; }

int process_end(int exit_code) { return exit_code; }

} // namespace rt
