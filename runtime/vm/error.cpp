// Error texts and the error door of the current runtime.
#include "vm/error.hpp"

#include "vm/exit.hpp"
#include "vm/vm.hpp"

namespace rt {

Error Error::of(std::string_view subsystem, ErrorCode code, std::string operation) {
    Error e;
    e.subsystem = std::string(subsystem);
    e.code = code.number;
    e.description = std::string(code.description);
    e.operation = std::move(operation);
    return e;
}

std::string Error::text() const {
    std::string t = "Error " + subsystem + "/" + std::to_string(code) + "  " + description;
    // With no operation the text ends after the description, without the colon.
    if (!operation.empty()) t += ": " + operation;
    return t;
}

std::string Error::os_line() const {
    if (os_code == 0) return {};
    return "(DOS Error " + std::to_string(os_code) + ")";
}

std::string Error::logged_text() const {
    std::string t = text();
    if (os_code == 0 && system_error.empty()) return t;
    t += " (";
    if (os_code != 0) t += "DOS Error " + std::to_string(os_code);
    if (os_code != 0 && !system_error.empty()) t += "; ";
    return t + system_error + ")";
}

Recovery raise(const Error& e) {
    // Looked up: an error is raised from every layer, the table driver's
    // reads and writes among them, which are handed no VM (they must not
    // depend on one); the handler is the run's.
    auto& h = Vm::current().error_handler();
    if (!h) {
        const std::string fault = "runtime error with no error handler installed: ";
        throw FatalError(fault + e.text(), fault + e.logged_text());
    }
    return h(e);
}

ErrorHandler set_error_handler(ErrorHandler h) {
    auto& slot = Vm::current().error_handler();
    // The old handler is moved out before the slot is overwritten, so the caller can install it
    // again later.
    ErrorHandler old = std::move(slot);
    slot = std::move(h);
    return old;
}

} // namespace rt
