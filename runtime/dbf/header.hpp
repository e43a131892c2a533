// The table header of the dBASE III / IV family and its later variants, read from the
// first bytes of the file: version, date of last update, record count,
// header length, record length and the field descriptors up to the 0x0D
// terminator.
//
// Parsing is a pure function of the bytes and the file size, so every
// malformed shape can be tried without a file. A header that parses is safe
// to use: every field lies inside the record, the record length covers the
// deletion flag and every field, and the header lies inside the file. The
// number of records that exist is what the file really holds (whole records
// only), never more than the header claims.
#pragma once

#include "vm/code_page.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt::dbf {

struct FieldDesc {
    std::string name;     // as stored, without the NUL or blank padding
    char type = 'C';      // C N F D L M I Y B O T @ + V Q W G P 0
    int width = 0;        // bytes in the record
    int decimals = 0;     // N, F and binary doubles; 0 for other types
    std::uint32_t offset; // from the start of the record (the flag is byte 0)
    // The field's bit in the record's null flags (the field of type 0),
    // counted from the first bit of its first byte; -1 when the field
    // cannot hold NULL.
    int null_bit = -1;
    // A variable-length field's (V, Q) bit in the null flags, set when the
    // field holds fewer bytes than its width (their count is then in its
    // last byte); -1 for the other types.
    int varlength_bit = -1;
    // What the bytes of a text field are in: the code page of the table's
    // language driver.
    CodePage code_page = CodePage::Cp437;
    // False for a field whose bytes the driver keeps but does not read or
    // write (level 7's binary numbers and timestamps): it holds its place
    // in the record and no name finds it.
    bool readable = true;
};

struct TableHeader {
    std::uint8_t version = 0x03;
    int update_year = 0, update_month = 0, update_day = 0; // as stored
    std::uint32_t declared_records = 0;                    // the count written in the header
    std::uint64_t records = 0; // the whole records the file holds, at most the count
    std::uint32_t header_length = 0;
    std::uint32_t record_length = 0;
    std::uint8_t language_driver = 0; // byte 29: the code page the text fields are written in
    bool level7 = false;              // 48-byte field descriptors after a 68-byte fixed part
    std::vector<FieldDesc> fields;
    // The index of the null-flags field in `fields`, or -1.
    int null_flags = -1;

    // Byte offset of a record (1-based number) in the file.
    std::uint64_t record_offset(std::uint64_t recno) const {
        return header_length + (recno - 1) * static_cast<std::uint64_t>(record_length);
    }
};

// The smallest header a table can have: the 32 fixed bytes and the terminator.
inline constexpr std::uint64_t kMinHeaderBytes = 33;
// The header length is a 16-bit number, so no header is longer than this.
inline constexpr std::size_t kMaxHeaderBytes = 65535;

struct HeaderFailure {
    enum class Kind {
        Short,      // the file is shorter than any table header: a read error
        Corruption, // the bytes are not a table header this driver accepts
    };
    Kind kind = Kind::Corruption;
    std::string reason; // what was wrong, for logs and tests
};

using HeaderResult = std::variant<TableHeader, HeaderFailure>;

// `bytes` are the first bytes of the file (all of the header when the file
// has it: min(file_size, kMaxHeaderBytes) is enough); `file_size` is the
// size of the whole file.
HeaderResult parse_header(std::span<const std::uint8_t> bytes, std::uint64_t file_size);

// The header length that the fixed part of a header says, unchecked: how
// much of the file to read before parsing. `fixed_part` holds at least the
// first 32 bytes of the file.
std::uint32_t stated_header_length(std::span<const std::uint8_t> fixed_part);

// Whether the driver reads tables with this version byte.
bool known_version(std::uint8_t version);

} // namespace rt::dbf
