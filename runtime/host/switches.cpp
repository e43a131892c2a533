// Parsing the runtime's switches. A switch may carry a value after ':'
// ("//F:250"); only its name decides what it is.
#include "host/switches.hpp"

#include "vm/vm.hpp"

#include <algorithm>

namespace rt {

namespace {
std::string without_gt(std::string name) {
    name = symbol_name(name);
    if (name.rfind("GT", 0) == 0) name = name.substr(2);
    return name;
}
} // namespace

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
        std::string name = symbol_name(body.substr(0, body.find(':')));
        if (name == "NOALERT")
            s.noalert = true;
        else if (name.rfind("GT", 0) == 0 && name.size() > 2)
            s.driver = name.substr(2);
        // Other runtime switches (INFO, F:, ...) have nothing to do here.
    }
    return s;
}

std::string choose_driver(const Switches& s, const char* hb_gt_env,
                          std::span<const std::string_view> known, std::string_view fallback) {
    std::string pick = s.driver;
    if (pick.empty() && hb_gt_env && *hb_gt_env) pick = without_gt(hb_gt_env);
    if (std::find(known.begin(), known.end(), pick) == known.end()) return std::string(fallback);
    return pick;
}

} // namespace rt
