// One column of the browse: the field (or variable) it shows by name, its
// heading, its display picture and the separators on its left. A value is
// read by name on the current record, so a missing field is the runtime's
// "Variable does not exist" error at the first read, and formatted through
// the picture (none: the value's default form).
//
// Invariants: the width, once sized, is at least 1 and never changes; a
// cell's text is never wider than the width (a longer one is cut).
#pragma once

#include "vm/value.hpp"
#include "vm/vm.hpp"

#include <string>
#include <vector>

namespace rt::browse {

// A value as one column shows it.
struct CellText {
    std::string text;                     // bytes of `code_page`, at most the column's width
    bool right = false;                   // numbers stand right-aligned in their column
    CodePage code_page = CodePage::Cp437; // a table's text is in the table's
};

struct Separators {
    std::string column;  // between this column and the one on its left
    std::string heading; // the heading separator line under this column
    std::string footing; // the footing separator line over this column
};

class BrowseColumn {
  public:
    BrowseColumn(std::string name, std::string heading, Value picture, std::string footing,
                 Separators separators);

    const std::string& name() const { return name_; }
    // The heading's and footing's lines (";" starts a new line).
    const std::vector<std::string>& heading_lines() const { return heading_; }
    const std::vector<std::string>& footing_lines() const { return footing_; }
    const Separators& separators() const { return separators_; }
    int width() const { return width_; }

    // Reads the value on the current record through `vm` and sizes the
    // column: the wider of its heading, its footing and the formatted value.
    CellText size(Vm& vm);
    // Reads and formats the value on the current record.
    CellText read(Vm& vm) const;

  private:
    CellText format(const Value& v) const;

    std::string name_;
    std::vector<std::string> heading_;
    std::vector<std::string> footing_;
    Value picture_;
    Separators separators_;
    int width_ = 1;
};

} // namespace rt::browse
