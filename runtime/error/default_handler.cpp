// The default error handler of the runtime.
#include "error/default_handler.hpp"

#include "error/alert.hpp"
#include "vm/exit.hpp"
#include "vm/vm.hpp"

#include <vector>

namespace rt {

std::string quit_message(const Error& e, const Vm& vm) {
    std::string m = e.text();
    if (auto os = e.os_line(); !os.empty()) m += " " + os;
    m += "\n";
    for (const auto& line : vm.trace()) m += line + "\n";
    return m;
}

void install_default_error_handler(Vm& vm, bool alerts_on) {
    // The lambda holds `vm` by reference, so the trace is read when an error arrives, while the
    // alert setting is fixed at installation.
    vm.error_handler() = [&vm, alerts_on](const Error& e) -> Recovery {
        if (alerts_on) {
            std::vector<std::string> lines{e.text()};
            if (auto os = e.os_line(); !os.empty()) lines.push_back(os);
            std::vector<std::string> buttons{"Quit"};
            // Runs parallel to `buttons`, since the numbering shifts with what the error allows:
            // without Retry, Default is button 2 and its answer is meaning[1].
            std::vector<Recovery> meaning{Recovery::Default}; // placeholder for Quit
            if (e.can_retry) {
                buttons.push_back("Retry");
                meaning.push_back(Recovery::Retry);
            }
            if (e.can_default) {
                buttons.push_back("Default");
                meaning.push_back(Recovery::Default);
            }
            int choice = ALERT(lines, buttons, /*escape_closes=*/false);
            // Choice 1 is Quit and falls through to the throw below, so the placeholder entry is
            // never returned.
            if (choice > 1) return meaning[static_cast<std::size_t>(choice - 1)];
        }
        throw QuitSignal{quit_message(e, vm), 1};
    };
}

} // namespace rt
