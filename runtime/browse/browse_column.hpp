// One column of the browse: the field (or variable) it shows by name, its
// heading, its display picture and the separators on its left. A value is
// read by name on the current record, so a missing field is the runtime's
// "Variable does not exist" error at the first read, and formatted through
// the picture (none: the value's default form). A column that names a field
// of the table current when it is sized is bound to that field's index, and
// reads it by the index for as long as that table is open and current,
// without looking the name up again on every paint; any other column (a
// memory variable, or the table changed under the browse) is read by name.
//
// Invariants: the width, once sized, is at least 1 and never changes; a
// cell's text is never wider than the width (a longer one is cut); a bound
// index is used only while the table it was taken on is open and current.
#pragma once

#include "dbf/workspace.hpp"
#include "vm/value.hpp"
#include "vm/vm.hpp"

#include <cstdint>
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

    // Binds the column to its field of `db`'s current table (when there is
    // one), reads the value on the current record and sizes the column: the
    // wider of its heading, its footing and the formatted value. `vm` reads
    // names with `db` as its field resolver.
    CellText size(Vm& vm, Workspace& db);
    // Reads and formats the value on the current record.
    CellText read(Vm& vm, Workspace& db) const;

  private:
    struct FieldBinding {
        const dbf::Table* table = nullptr; // none: read by name
        std::uint64_t tables_closed = 0;   // the workspace's count when bound
        int index = -1;
    };

    CellText format(const Value& v) const;
    Value value(Vm& vm, Workspace& db) const;

    std::string name_;
    std::vector<std::string> heading_;
    std::vector<std::string> footing_;
    Value picture_;
    Separators separators_;
    int width_ = 1;
    FieldBinding field_;
};

} // namespace rt::browse
