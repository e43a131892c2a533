// Writing a test's keys as an operator types them: text as one key per
// byte, and runs of keys joined with +.
#pragma once

#include <string_view>
#include <vector>

namespace testing_support {

// Each byte of `s` as the key of that CP437 code.
inline std::vector<int> typed(std::string_view s) {
    std::vector<int> k;
    for (unsigned char c : s) k.push_back(c);
    return k;
}

inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace testing_support
