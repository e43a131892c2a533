// A small writer of dBASE tables, independent of the runtime's table
// driver: the sample-table maker and the tests' fixtures are made with it,
// so that what the driver reads is checked against a second, separate
// reading of the format.
//
// The file it writes: the version byte (0x03 unless the layout says
// otherwise), the date of last update, the record count, the header length,
// the record length (1 + the field widths), the language driver byte at
// offset 29, one descriptor per field (32 bytes after a 32-byte fixed part,
// or in the level 7 layout 48 bytes after a 68-byte one), the 0x0D
// terminator and the bytes the layout keeps after it, the records (each a
// deletion flag, ' ' or '*', then the fields), and the 0x1A end marker. Values are laid out as
// dBASE lays them out: text cut or padded with blanks, numbers right-aligned with their decimals,
// dates as YYYYMMDD, logicals as T or F. A value that does not fit is refused with
// std::invalid_argument, never cut into something else. Malformed files
// for tests are made by editing the bytes this writer gives.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tools {

struct FieldSpec {
    std::string name; // up to 10 characters (31 in the level 7 layout)
    char type = 'C';  // C, N, D, L; T (a datetime) and 0 (null flags) take raw bytes only
    int width = 1;
    int decimals = 0;       // N only
    std::uint8_t flags = 0; // byte 18 of the descriptor (0x02: the field can be NULL)
};

// The shape of the header, for tables laid out as other writers lay them out.
struct Layout {
    std::uint8_t version = 0x03;
    std::uint8_t language_driver = 0;
    bool level7 = false;      // 68-byte fixed part, 48-byte descriptors
    char name_padding = '\0'; // what fills a descriptor's name after the name
    std::size_t after_terminator =
        0; // NUL bytes the header keeps after the 0x0D (the 263 of a backlink)
};

struct Ymd {
    int year = 0, month = 0, day = 0;
};

struct Blank {};

// A field's value: blanks; raw bytes laid into the field as they are
// (padded with blanks, never cut: too long is refused), for any type; a
// number; a date; a logical.
using Cell = std::variant<Blank, std::string, double, long long, Ymd, bool>;

class TableWriter {
  public:
    explicit TableWriter(std::vector<FieldSpec> fields, Layout layout = {});

    // The date of last update in the header (the default: today).
    TableWriter& last_update(Ymd date);
    TableWriter& add(std::vector<Cell> cells, bool deleted = false);

    const std::vector<FieldSpec>& fields() const { return fields_; }
    std::size_t record_count() const { return records_.size(); }
    std::uint32_t header_length() const;
    std::uint32_t record_length() const;
    // Byte offset of field `index` (0-based) within a record.
    std::uint32_t field_offset(std::size_t index) const;
    // Byte offset in the file of record `recno` (1-based, as the table
    // numbers its records).
    std::uint64_t record_offset(std::uint64_t recno) const;
    // Byte offset in the file of field `index` (0-based) of record `recno`.
    std::uint64_t field_position(std::uint64_t recno, std::size_t index) const;

    std::string header(std::uint32_t record_count) const;
    std::string record(const std::vector<Cell>& cells, bool deleted) const;
    // Lays a whole number into field `index` of a record already encoded,
    // right-aligned, leaving the rest of the record as it is: how the large
    // tables give each copy of a record its own code without encoding it
    // again. A number wider than the field is refused.
    void put_whole(std::string& record, std::size_t index, std::uint64_t value) const;
    // The whole file: header, records, end marker.
    std::string bytes() const;
    // Writes bytes() to `path`; std::runtime_error when it cannot.
    void write(const std::string& path) const;

  private:
    std::string cell(const FieldSpec& f, const Cell& c) const;

    std::vector<FieldSpec> fields_;
    Layout layout_;
    Ymd updated_;
    std::vector<std::string> records_;
};

// A table written straight to a file, record after record, through a large
// buffer: for tables too large to build in memory.
class TableStream {
  public:
    TableStream(const TableWriter& layout, const std::string& path, std::uint32_t records);
    ~TableStream();
    TableStream(const TableStream&) = delete;
    TableStream& operator=(const TableStream&) = delete;

    // A record already encoded (layout.record(...) or edited from one).
    void append(std::string_view record);
    // The end marker; checks that as many records came as announced.
    void finish();

  private:
    void put(std::string_view bytes);
    void drain();

    static constexpr std::size_t kBuffer = 1 << 20;
    std::string buffer_;
    std::FILE* file_;
    std::string path_;
    std::uint32_t expected_;
    std::uint32_t written_ = 0;
    std::size_t record_length_;
};

} // namespace tools
