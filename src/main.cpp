// The varneli executable: --help and --version are answered first, without
// the terminal; otherwise the runtime starts on the program's routines.
#include "host/start.hpp"
#include "program_info.hpp"
#include "routines.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    if (const auto code = varneli::answer_info_request(argc, argv, stdout)) return *code;
    return rt::start(argc, argv, varneli::kProgramName, varneli::register_routines);
}
