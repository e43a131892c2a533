// Writing dBASE tables.
#include "table_writer.hpp"

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace tools {

namespace {

// Low byte first, so 0x0141 is stored as 41 01. The string must already reach past at + 1, since
// indexing does not grow it.
void put16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The low half goes first, which keeps the whole value least significant byte first: 0x00012345
// becomes 45 23 01 00.
void put32(std::string& s, std::size_t at, std::uint32_t v) {
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
}

Ymd today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    // tm counts years from 1900 and months from 0, while Ymd holds the calendar numbers.
    return Ymd{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// Pads on the left to the field's width. A value that is too long throws instead of being cut, as
// a shortened number would still look valid.
std::string right(std::string s, const FieldSpec& f) {
    if (static_cast<int>(s.size()) > f.width)
        throw std::invalid_argument("value " + s + " does not fit field " + f.name);
    return std::string(static_cast<std::size_t>(f.width) - s.size(), ' ') + s;
}

} // namespace

// Checks the whole structure up front, so that header() can store each width and decimal count in
// one byte and the other methods can rely on the widths.
TableWriter::TableWriter(std::vector<FieldSpec> fields, Layout layout)
    : fields_(std::move(fields)), layout_(layout), updated_(today()) {
    if (fields_.empty()) throw std::invalid_argument("a table needs a field");
    // One less than the name's slot in the descriptor (32 or 11 bytes), so at least one padding
    // byte always follows the name.
    const std::size_t longest_name = layout_.level7 ? 31 : 10;
    for (const auto& f : fields_) {
        if (f.name.empty() || f.name.size() > longest_name)
            throw std::invalid_argument("bad field name " + f.name);
        if (f.width < 1 || f.width > 255) throw std::invalid_argument("bad width for " + f.name);
        if ((f.type == 'D' && f.width != 8) || (f.type == 'L' && f.width != 1) ||
            (f.type == 'T' && f.width != 8))
            throw std::invalid_argument("bad width for " + f.name);
        // The 2 stands for the point and one digit before it: two decimals need a width of at
        // least 4, as in 0.00.
        if (f.decimals < 0 || (f.decimals > 0 && (f.type != 'N' || f.decimals + 2 > f.width)))
            throw std::invalid_argument("bad decimals for " + f.name);
    }
    // The header keeps the record length in 16 bits.
    if (record_length() > 0xFFFF) throw std::invalid_argument("record too long");
}

TableWriter& TableWriter::last_update(Ymd date) {
    updated_ = date;
    return *this;
}

// The record is encoded here, so a bad cell throws at once and leaves the records already added as
// they were.
TableWriter& TableWriter::add(std::vector<Cell> cells, bool deleted) {
    records_.push_back(record(cells, deleted));
    return *this;
}

// The 1 is the terminator byte after the descriptors. Five fields without level 7 give 32 + 32 * 5
// + 1 = 193, plus whatever after_terminator adds.
std::uint32_t TableWriter::header_length() const {
    const std::size_t fixed = layout_.level7 ? 68 : 32, descriptor = layout_.level7 ? 48 : 32;
    return static_cast<std::uint32_t>(fixed + descriptor * fields_.size() + 1 +
                                      layout_.after_terminator);
}

// Starts at 1 for the deletion mark that precedes the fields.
std::uint32_t TableWriter::record_length() const {
    std::uint32_t n = 1;
    for (const auto& f : fields_) n += static_cast<std::uint32_t>(f.width);
    return n;
}

// Counted from the start of the record, deletion mark included: after fields of widths 5 and 30,
// index 2 lies at 1 + 5 + 30 = 36.
std::uint32_t TableWriter::field_offset(std::size_t index) const {
    std::uint32_t at = 1;
    for (std::size_t i = 0; i < index; ++i) at += static_cast<std::uint32_t>(fields_.at(i).width);
    return at;
}

// With a header of 193 bytes and records of 56, record 3 starts at 193 + 2 * 56 = 305. The 64-bit
// recno makes the product 64-bit too, so large tables do not wrap.
std::uint64_t TableWriter::record_offset(std::uint64_t recno) const {
    if (recno == 0) throw std::invalid_argument("records are numbered from 1");
    return header_length() + (recno - 1) * record_length();
}

std::uint64_t TableWriter::field_position(std::uint64_t recno, std::size_t index) const {
    return record_offset(recno) + field_offset(index);
}

// Overwrites one field of an encoded record, right-aligned and padded over its full width, so no
// digits of the old value remain and the record keeps its length. Both checks come before the
// replacement, so a throw leaves the record unchanged.
void TableWriter::put_whole(std::string& record, std::size_t index, std::uint64_t value) const {
    const auto width = static_cast<std::size_t>(fields_.at(index).width);
    const std::string digits = std::to_string(value);
    const std::size_t at = field_offset(index);
    if (digits.size() > width)
        throw std::invalid_argument("number too wide for field " + fields_[index].name);
    if (at + width > record.size()) throw std::invalid_argument("record shorter than its layout");
    record.replace(at, width, std::string(width - digits.size(), ' ') + digits);
}

std::string TableWriter::header(std::uint32_t record_count) const {
    // Bytes not set below stay zero, including those that after_terminator adds behind the
    // terminator.
    std::string h(header_length(), '\0');
    h[0] = static_cast<char>(layout_.version);
    // One byte holds the years since 1900: 2024 is stored as 124.
    h[1] = static_cast<char>(updated_.year - 1900);
    h[2] = static_cast<char>(updated_.month);
    h[3] = static_cast<char>(updated_.day);
    put32(h, 4, record_count);
    put16(h, 8, header_length());
    put16(h, 10, record_length());
    h[29] = static_cast<char>(layout_.language_driver);
    // Level 7: name 32 bytes, type, width, decimals; the others: name 11
    // bytes, type, 4 bytes, width, decimals, flags.
    const std::size_t name = layout_.level7 ? 32 : 11, descriptor = layout_.level7 ? 48 : 32;
    const std::size_t type_at = layout_.level7 ? 32 : 11, width_at = layout_.level7 ? 33 : 16;
    std::size_t at = layout_.level7 ? 68 : 32;
    for (const auto& f : fields_) {
        for (std::size_t i = 0; i < name; ++i)
            h[at + i] = i < f.name.size() ? f.name[i] : layout_.name_padding;
        h[at + type_at] = f.type;
        h[at + width_at] = static_cast<char>(f.width);
        h[at + width_at + 1] = static_cast<char>(f.decimals);
        if (!layout_.level7) h[at + 18] = static_cast<char>(f.flags);
        at += descriptor;
    }
    h[at] = 0x0D;
    return h;
}

// Every result is exactly f.width bytes long, which keeps the offsets of the later fields right.
// Blank and text are handled before the type is looked at, so a field of any type accepts them;
// text is left-aligned and its content is not checked against the type.
std::string TableWriter::cell(const FieldSpec& f, const Cell& c) const {
    const auto width = static_cast<std::size_t>(f.width);
    if (std::holds_alternative<Blank>(c)) return std::string(width, ' ');
    if (auto* s = std::get_if<std::string>(&c)) {
        if (s->size() > width) throw std::invalid_argument("text too long for field " + f.name);
        return *s + std::string(width - s->size(), ' ');
    }
    char buf[64];
    switch (f.type) {
    case 'N':
        if (auto* i = std::get_if<long long>(&c)) {
            std::string s = std::to_string(*i);
            // A whole number still gets the field's decimals: 12 with two decimals becomes 12.00.
            if (f.decimals > 0) {
                s += '.';
                s.append(static_cast<std::size_t>(f.decimals), '0');
            }
            return right(s, f);
        }
        if (auto* d = std::get_if<double>(&c)) {
            // Infinity and NaN would otherwise be printed as words in a numeric field.
            if (!std::isfinite(*d)) throw std::invalid_argument("not a number for " + f.name);
            std::snprintf(buf, sizeof buf, "%.*f", f.decimals, *d);
            return right(buf, f);
        }
        break;
    case 'D':
        if (auto* d = std::get_if<Ymd>(&c)) {
            std::snprintf(buf, sizeof buf, "%04d%02d%02d", d->year, d->month, d->day);
            return right(buf, f);
        }
        break;
    case 'L':
        // One character fills the field, since the constructor admits only width 1 for this type.
        if (auto* b = std::get_if<bool>(&c)) return *b ? "T" : "F";
        break;
    default: break;
    }
    // Reached when the cell's type does not match the field's, such as a double for a date, or a
    // number for a character field.
    throw std::invalid_argument("a value of the wrong type for field " + f.name);
}

std::string TableWriter::record(const std::vector<Cell>& cells, bool deleted) const {
    if (cells.size() != fields_.size())
        throw std::invalid_argument("one value per field is needed");
    std::string r(1, deleted ? '*' : ' ');
    r.reserve(record_length());
    for (std::size_t i = 0; i < fields_.size(); ++i) r += cell(fields_[i], cells[i]);
    return r;
}

std::string TableWriter::bytes() const {
    std::string out = header(static_cast<std::uint32_t>(records_.size()));
    for (const auto& r : records_) out += r;
    out += '\x1A';
    return out;
}

// Gives the same bytes as bytes(), but through the stream's buffer, without building the whole
// table in memory a second time.
void TableWriter::write(const std::string& path) const {
    TableStream s(*this, path, static_cast<std::uint32_t>(records_.size()));
    for (const auto& r : records_) s.append(r);
    s.finish();
}

// The record count goes into the header first and is never patched later, so it must be known
// here; append() and finish() hold the caller to it.
TableStream::TableStream(const TableWriter& layout, const std::string& path, std::uint32_t records)
    : file_(std::fopen(path.c_str(), "wb")), path_(path), expected_(records),
      record_length_(layout.record_length()) {
    if (!file_) throw std::runtime_error("cannot create " + path);
    buffer_.reserve(kBuffer + record_length_);
    put(layout.header(records));
}

// Closes the file only when finish() did not get that far. Bytes still in buffer_ are then not
// written.
TableStream::~TableStream() {
    if (file_) std::fclose(file_);
}

// Collects small pieces so that the file sees few large writes; the buffer may pass kBuffer by the
// last piece before it is drained.
void TableStream::put(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBuffer) drain();
}

void TableStream::drain() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        throw std::runtime_error("cannot write " + path_);
    buffer_.clear();
}

void TableStream::append(std::string_view record) {
    if (record.size() != record_length_)
        throw std::invalid_argument("a record of the wrong length");
    // Checked before anything is buffered, so the file never holds more records than its header
    // states.
    if (written_ == expected_) throw std::logic_error("more records than announced");
    put(record);
    ++written_;
}

// Must be called once after the last record: it adds the end-of-file byte and writes out what is
// still buffered.
void TableStream::finish() {
    if (written_ != expected_) throw std::logic_error("fewer records than announced");
    put("\x1A");
    drain();
    std::FILE* f = file_;
    // Cleared before closing, so that the destructor does not close the file again when the throw
    // below happens.
    file_ = nullptr;
    // The C library may hold back data until the close, so a full disk can show up only here.
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path_);
}

} // namespace tools
