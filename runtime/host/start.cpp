// Process start-up: switches, driver choice, and the run.
#include "host/start.hpp"

#include "vm/switches.hpp"
#include "term/curses/curses_driver.hpp"

#include <cstdlib>
#include <iostream>

namespace rt {

int start(int argc, char** argv, const ProgramRegistrar& program) {
    std::vector<std::string> words(argv + 1, argv + argc);
    Switches sw = parse_switches(words);
    RunConfig config;
    config.alerts = !sw.noalert;
    config.args = sw.args;
    // Only one real driver is built in; every known name selects it.
    (void)choose_driver(sw, std::getenv("HB_GT"));
    CursesDriver driver;
    return run(driver, config, program, std::cerr);
}

} // namespace rt
