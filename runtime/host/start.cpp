// Process start-up: the runtime's switches, the platform's driver, and the
// run.
#include "host/start.hpp"

#include "host/process_start.hpp"
#include "host/switches.hpp"

namespace rt {

int start(int argc, char** argv, std::string_view program_name, const ProgramRegistrar& program) {
    std::vector<std::string> words(argv + 1, argv + argc);
    Switches sw = parse_switches(words);
    RunConfig config;
    config.program_name = std::string(program_name);
    config.alerts = !sw.noalert;
    config.args = sw.args;
    const auto driver = platform_driver();
    const int code = run(*driver, config, program, process_error_stream());
    return process_end(code);
}

} // namespace rt
