// The figure every measurement here reports: the median of its runs, which
// one run disturbed by the machine's other work does not move.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
