// The usage text names the folder the program works in, the runtime's
// switches and where the manual is, and ends with where to report a fault
// (the build's maintainer); keep it in step with doc/varneli.1.in.
#include "program_info.hpp"

#include "varneli_version.hpp"

#include <cstring>

namespace varneli {

namespace {

constexpr const char* kUsage =
    "Usage: varneli [//NOALERT] [//GT<name>]\n"
    "       varneli --help | --version\n"
    "\n"
    "Corrects the item table ITENS.dbf (dBASE format) in the current directory\n"
    "one cell at a time: a five-column grid on a 25 x 80 terminal, ENTER edits the\n"
    "cell under the highlight, ESC ends the program. The table is opened\n"
    "exclusively and locked for the whole run.\n"
    "\n"
    "  --help       print this text and end\n"
    "  --version    print the version and end\n"
    "Runtime switches (also written --hb:noalert, --hb:gt<name>):\n"
    "  //NOALERT    no error alert box: an error ends the run as Quit does\n"
    "  //GT<name>   the terminal driver (also from HB_GT); CRS is built in\n"
    "Other arguments are ignored.\n"
    "\n"
    "Keys, exit codes and files: man varneli\n";

} // namespace

std::optional<int> answer_info_request(int argc, char** argv, std::FILE* out) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, out);
            std::fprintf(out, "Report a fault to %s\n", kFaultReport);
            return std::fflush(out) == 0 ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fprintf(out, "%s %s\n", kProgramName, kVersion);
            return std::fflush(out) == 0 ? 0 : 1;
        }
    }
    return std::nullopt;
}

} // namespace varneli
