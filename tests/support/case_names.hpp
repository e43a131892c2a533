// Names of parametrised test cases. A case type prints itself in words (an
// operator<< next to it, which is also what a failure message shows as the
// parameter), and its suite's name generator turns those words into the
// test's name: ASCII letters and digits, one underscore for every run of
// anything else, none at either end. A name so made depends on the case's
// words only, never on its bytes or on where it lies in memory, so it is
// the same on every run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testing_support {

inline std::string identifier(std::string_view words) {
    std::string n;
    bool gap = false;
    for (char c : words) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!kept) {
            gap = !n.empty();
            continue;
        }
        if (gap) n += '_';
        gap = false;
        n += c;
    }
    return n.empty() ? std::string("unnamed") : n;
}

// The name generator of a suite whose case type prints itself.
struct PrintedName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return identifier(::testing::PrintToString(info.param));
    }
};

} // namespace testing_support
