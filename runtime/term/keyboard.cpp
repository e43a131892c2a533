// The xBase keyboard functions on the current terminal.
#include "term/keyboard.hpp"

#include "term/terminal.hpp"
#include "vm/vm.hpp"

#include <chrono>
#include <cmath>
#include <deque>

namespace rt {

namespace {
Terminal& T() { return Terminal::current(); }
} // namespace

int INKEY(CallSite at) {
    Vm::current().enter(at);
    return T().take_key(std::chrono::milliseconds(0)).value_or(0);
}

int INKEY(double seconds, CallSite at) {
    Vm::current().enter(at);
    // Zero and negative seconds both pass nullopt, the wait without a limit.
    if (seconds <= 0.0) return T().take_key(std::nullopt).value_or(0);
    // Rounded up so that a tiny positive wait never becomes 0 ms, which means no wait: 0.0004 s
    // gives 1 ms.
    auto ms = std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000.0)));
    return T().take_key(ms).value_or(0);
}

int LASTKEY() { return T().last_key(); }

void KEYBOARD(std::string_view keys) {
    std::deque<int> codes;
    // Through unsigned char, since a signed char would turn byte 0xFF into -1, the code of F2.
    for (char c : keys) codes.push_back(static_cast<unsigned char>(c));
    T().stuff_keys(codes);
}

} // namespace rt
