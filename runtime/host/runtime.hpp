// One run of the runtime: the VM, the terminal and the work areas, made
// current together, and the run of the start procedure with every way out of
// it (normal end, Quit, cancel, a terminating signal, an internal fault)
// turned into the exit code, with the tables closed and the device given
// back before anything is written to the error stream.
#pragma once

#include "dbf/file_io.hpp"
#include "host/error_stream.hpp"
#include "term/driver.hpp"
#include "vm/vm.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct RunConfig {
    std::string program_name;      // the run's own messages begin with it ("varneli: ...")
    std::string working_dir = "."; // where tables and hb_out.log are
    bool alerts = true;            // false: //NOALERT
    std::vector<std::string> args; // the words passed on to MAIN
    // The door to the table files: the operating system's, or a layer over
    // it that counts or fails calls.
    std::shared_ptr<FileIo> files = platform_file_io();
};

using ProgramRegistrar = std::function<void(Vm&)>;

// Starts the driver, runs MAIN of the registered program and shuts down.
// Returns the exit code; the error stream gets what the run has to say, its
// CP437 text as UTF-8 glyphs line by line.
int run(Driver& driver, const RunConfig& config, const ProgramRegistrar& program, ErrorStream& err);

} // namespace rt
