// The chain of routines the program has while its browse callback runs:
// MAIN, standing at line 12, inside it the browse (DBEDIT, a runtime frame
// without a line), inside that F_VOR, standing at line 37, which runs the
// test's own step. The cancel message and the call trace are read from
// this chain.
#pragma once

#include "vm/vm.hpp"

#include <functional>

namespace testing_support {

inline constexpr int kMainLine = 12;
inline constexpr int kCallbackLine = 37;

// Registers MAIN and F_VOR; calling MAIN runs `inside` within F_VOR.
inline void register_callback_chain(rt::Vm& vm, std::function<void()> inside) {
    vm.register_routine("F_VOR", [&vm, inside = std::move(inside)](const rt::Args&) {
        vm.enter(rt::CallSite{kCallbackLine});
        inside();
        return rt::Value();
    });
    vm.register_routine("MAIN", [&vm](const rt::Args&) {
        vm.enter(rt::CallSite{kMainLine});
        rt::Vm::FrameGuard dbedit(vm, "DBEDIT");
        vm.call("F_VOR", {});
        return rt::Value();
    });
}

} // namespace testing_support
