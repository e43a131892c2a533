// A browse column: reading by name, formatting and sizing.
#include "browse/browse_column.hpp"

#include "text/picture.hpp"
#include "vm/vm.hpp"

#include <algorithm>

namespace rt::browse {

namespace {
// Splits at each semicolon and keeps empty pieces: "A;;B" gives "A", "" and "B", and "A;" ends
// with an empty line. Empty text gives no lines at all.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t semi = text.find(';', start);
        lines.push_back(
            text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return lines;
}

int widest(const std::vector<std::string>& lines) {
    std::size_t w = 0;
    for (const auto& l : lines) w = std::max(w, l.size());
    return static_cast<int>(w);
}
} // namespace

BrowseColumn::BrowseColumn(std::string name, std::string heading, Value picture,
                           std::string footing, Separators separators)
    : name_(std::move(name)), heading_(lines_of(heading)), footing_(lines_of(footing)),
      picture_(std::move(picture)), separators_(std::move(separators)) {}

CellText BrowseColumn::format(const Value& v) const {
    CellText c;
    c.text = TRANSFORM(v, picture_.is_string() ? std::string_view(picture_.string())
                                               : std::string_view());
    c.right = v.is_number();
    c.code_page = v.code_page();
    return c;
}

Value BrowseColumn::value(Vm& vm, Workspace& db) const {
    // The closed-table count is compared as well as the pointer, since a table opened after a
    // close could stand at the same address with other fields.
    if (field_.table && db.table() == field_.table && db.tables_closed() == field_.tables_closed)
        return field_.table->get(field_.index);
    return vm.read_name(name_, CallSite::none());
}

CellText BrowseColumn::size(Vm& vm, Workspace& db) {
    // Dropping the old binding first makes value() read by name when no field matches.
    field_ = FieldBinding{};
    if (const dbf::Table* t = db.table())
        if (const int i = t->field_index(symbol_name(name_)); i >= 0)
            field_ = FieldBinding{t, db.tables_closed(), i};
    // Not read(), which would cut the text to the width held before sizing.
    CellText c = format(value(vm, db));
    // Heading "Name;First" with no footing and a 3-byte value gives max(1, 5, 0, 3) = 5.
    width_ = std::max({1, widest(heading_), widest(footing_), static_cast<int>(c.text.size())});
    return c;
}

CellText BrowseColumn::read(Vm& vm, Workspace& db) const {
    CellText c = format(value(vm, db));
    // Without this test, resize() would pad shorter text with NUL bytes.
    if (c.text.size() > static_cast<std::size_t>(width_))
        c.text.resize(static_cast<std::size_t>(width_));
    return c;
}

} // namespace rt::browse
