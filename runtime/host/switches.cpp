// Parsing the runtime's switches. A switch may carry a value after ':'
// ("//F:250"); only its name decides what it is.
#include "host/switches.hpp"

#include "vm/vm.hpp"

namespace rt {

Switches parse_switches(const std::vector<std::string>& words) {
    Switches s;
    for (const auto& w : words) {
        std::string body;
        if (w.rfind("//", 0) == 0)
            body = w.substr(2);
        else if (w.rfind("--hb:", 0) == 0)
            body = w.substr(5);
        else {
            s.args.push_back(w);
            continue;
        }
        // Other runtime switches (GT..., INFO, F:, ...) have nothing to do
        // here.
        if (symbol_name(body.substr(0, body.find(':'))) == "NOALERT") s.noalert = true;
    }
    return s;
}

} // namespace rt
