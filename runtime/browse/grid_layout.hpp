// Where the columns of the browse stand across the region: as many columns
// as fit, from the first one shown, each after its column separator (the
// first one shown has none); the free width of the region split, half
// (rounded down) before the first column and the rest after the last.
// Pure arithmetic on widths, so that the layout can be reasoned about
// without a screen.
//
// Invariants: at least one column is shown (cut to the region when wider
// than it); shown columns are consecutive; every position lies inside the
// region.
#pragma once

#include <vector>

namespace rt::browse {

struct PlacedColumn {
    int index = 0;  // 0-based column number
    int x = 0;      // screen column of its first cell
    int width = 0;  // cells, at most the region's width
    int sep_x = -1; // screen column of the separator on its left; -1 for the first shown
    int sep_width = 0;
};

struct GridLayout {
    int first = 0; // first and last column shown
    int last = -1;
    std::vector<PlacedColumn> placed;

    bool shows(int index) const { return index >= first && index <= last; }
    const PlacedColumn& at(int index) const {
        return placed[static_cast<std::size_t>(index - first)];
    }
};

// widths[i] is column i's width, separators[i] the width of the separator on
// its left. The region starts at screen column `left` and is `width` wide.
GridLayout lay_out(const std::vector<int>& widths, const std::vector<int>& separators, int left,
                   int width, int first);

// The first column to show so that column `last` stands at the right,
// with as many columns before it as fit.
int first_showing(const std::vector<int>& widths, const std::vector<int>& separators, int width,
                  int last);

} // namespace rt::browse
