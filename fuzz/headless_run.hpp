// The whole program under the in-memory terminal with the alert box off (an
// error takes the Quit path), in a folder of the fuzzing process's own: the
// run every target that drives the program makes, and what every such run
// must end with whatever the table holds and whatever is typed.
#pragma once

#include "support/headless_driver.hpp"

#include <filesystem>
#include <string_view>

namespace fuzz {

// The folder the program runs in.
const std::filesystem::path& work_dir();

// Writes `table` as ITENS.dbf, runs the program on the keys scripted in
// `driver`, and aborts unless the run ended with exit code 0 or 1 (a run
// that waits for more keys ends as a hang-up, as one whose terminal input
// closed does) without an internal fault logged.
void run_program(std::string_view table, rt::HeadlessDriver& driver);

} // namespace fuzz
