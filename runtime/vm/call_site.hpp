// Where the program stands when it enters the runtime: the source line of the
// call. Every runtime function the program calls that can raise an error or
// wait for a key takes one as its last, defaulted parameter, so that the
// line of the call itself lands in the frame of the routine that made it:
// the position that routine's line of the call trace shows. (The builtin,
// not std::source_location, so that Clang builds against GCC's standard
// library too.)
//
// The runtime's own calls of such a function, made while a program routine's
// frame is the running one, pass CallSite::none(): they leave the program's
// position as it was.
#pragma once

namespace rt {

struct CallSite {
    int line = 0; // 0: no position of the program's

    static constexpr CallSite here(int line = __builtin_LINE()) { return CallSite{line}; }
    static constexpr CallSite none() { return CallSite{}; }
};

} // namespace rt
