// The whole program on any ITENS.dbf, under the in-memory terminal and with
// the alert box off (an error takes the Quit path): opened, browsed from the
// last record to the first and across every column, a cell edited and
// written back, and left with ESC. Whatever the file holds, the run ends
// with exit code 0 or 1, never crashes or reads out of bounds, and never
// takes the internal-fault path (hb_out.log): a bad file is a table error.
//
// Input: the file's bytes.
#include "headless_run.hpp"
#include "term/keys.hpp"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace key = rt::key;
    rt::HeadlessDriver driver;
    driver.keys({key::PgUp, key::CtrlPgUp, key::Down, key::PgDn, key::End, key::Left, key::CtrlLeft,
                 key::CtrlEnd, key::CtrlHome, key::Enter, '7', key::Enter, key::Right, key::Enter,
                 key::Esc, key::Esc});
    fuzz::run_program(std::string_view(reinterpret_cast<const char*>(data), size), driver);
    return 0;
}
