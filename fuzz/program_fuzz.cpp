// The whole program on any ITENS.dbf, under the in-memory terminal and with
// the alert box off (an error takes the Quit path): opened, browsed from the
// last record to the first and across every column, a cell edited and
// written back, and left with ESC. Whatever the file holds, the run ends
// with exit code 0 or 1, never crashes or reads out of bounds, and never
// takes the internal-fault path (hb_out.log): a bad file is a table error.
//
// Input: the file's bytes.
#include "host/runtime.hpp"
#include "routines.hpp"
#include "term/headless/headless_driver.hpp"
#include "term/keys.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& work_dir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("varneli-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(work_dir() / "ITENS.dbf", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::filesystem::remove(work_dir() / "hb_out.log");
    namespace key = rt::key;
    rt::HeadlessDriver driver;
    driver.keys({key::PgUp, key::CtrlPgUp, key::Down, key::PgDn, key::End, key::Left, key::CtrlLeft,
                 key::CtrlEnd, key::CtrlHome, key::Enter, '7', key::Enter, key::Right, key::Enter, key::Esc,
                 key::Esc});
    rt::RunConfig config;
    config.working_dir = work_dir().string();
    config.alerts = false;
    std::ostringstream err;
    int code = 1;
    try {
        code = rt::run(driver, config, varneli::register_routines, err);
    } catch (const rt::ScriptExhausted&) {
        code = 0;  // a run that waits for more keys is a run that did not fail
    }
    if (code != 0 && code != 1) std::abort();
    if (std::filesystem::exists(work_dir() / "hb_out.log")) std::abort();
    return 0;
}
