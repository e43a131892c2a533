// The shared run of the targets that drive the whole program (see the
// header); the folder is made once per process.
#include "headless_run.hpp"

#include "host/runtime.hpp"
#include "routines.hpp"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

// The static is set on the first call only, so every later call gives the same path. The process
// id in the name keeps targets that run side by side out of each other's tables.
const std::filesystem::path& work_dir() {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("varneli-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void run_program(std::string_view table, rt::HeadlessDriver& driver) {
    {
        std::ofstream out(work_dir() / "ITENS.dbf", std::ios::binary | std::ios::trunc);
        out.write(table.data(), static_cast<std::streamsize>(table.size()));
    }
    std::filesystem::remove(work_dir() / "hb_out.log");
    rt::RunConfig config;
    config.working_dir = work_dir().string();
    config.alerts = false;
    rt::StringErrorStream err;
    const int code = rt::run(driver, config, varneli::register_routines, err);
    // Keys running out end the run as a hang-up does.
    if (!driver.script_exhausted() && code != 0 && code != 1) std::abort();
    if (std::filesystem::exists(work_dir() / "hb_out.log")) std::abort();
}

} // namespace fuzz
