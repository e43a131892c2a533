// Column placement across the browse region.
#include "browse/grid_layout.hpp"

#include <algorithm>
#include <cassert>

namespace rt::browse {

GridLayout lay_out(const std::vector<int>& widths, const std::vector<int>& separators, int left,
                   int width, int first) {
    assert(!widths.empty() && widths.size() == separators.size() && width >= 1);
    const int n = static_cast<int>(widths.size());
    first = std::clamp(first, 0, n - 1);
    GridLayout g;
    g.first = first;
    // The first column is taken even when it is wider than the region, cut to fit, so the layout
    // is never empty.
    int used = std::min(widths[static_cast<std::size_t>(first)], width);
    int last = first;
    while (last + 1 < n) {
        const auto next = static_cast<std::size_t>(last + 1);
        // A column is added only if it fits whole together with its separator. With widths 10, 10,
        // 10, separators of 3 and a width of 30, used goes 10, 23, and 36 is too much, so two
        // columns show.
        if (used + separators[next] + widths[next] > width) break;
        used += separators[next] + widths[next];
        ++last;
    }
    g.last = last;
    // Continuing that example, 7 cells are free: 3 go before the first column and 4 remain after
    // the last.
    int x = left + (width - used) / 2;
    for (int i = first; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        PlacedColumn p;
        p.index = i;
        if (i > first) {
            p.sep_x = x;
            p.sep_width = separators[k];
            x += separators[k];
        }
        p.x = x;
        p.width = std::min(widths[k], width);
        x += p.width;
        g.placed.push_back(p);
    }
    return g;
}

int first_showing(const std::vector<int>& widths, const std::vector<int>& separators, int width,
                  int last) {
    assert(last >= 0 && static_cast<std::size_t>(last) < widths.size());
    int first = last;
    int used = std::min(widths[static_cast<std::size_t>(last)], width);
    while (first > 0) {
        const auto here = static_cast<std::size_t>(first);
        // Adding the column before `here` costs the separator of `here`, which stands between
        // them.
        if (used + separators[here] + widths[here - 1] > width) break;
        used += separators[here] + widths[here - 1];
        --first;
    }
    return first;
}

} // namespace rt::browse
