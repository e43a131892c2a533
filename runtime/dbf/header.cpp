// Reading the table header. Every number taken from the file is checked
// before it is used, so that no later read can reach outside the file or
// outside a record, whatever the bytes are.
#include "dbf/header.hpp"

#include <algorithm>
#include <array>

namespace rt::dbf {

namespace {

std::uint32_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

HeaderFailure corrupt(std::string reason) {
    return HeaderFailure{HeaderFailure::Kind::Corruption, std::move(reason)};
}

// The widths a field type may have; 0 in `widths` ends the list, an empty
// list means any width from 1.
struct TypeRule {
    char type;
    std::array<int, 2> widths;
};

constexpr std::array<TypeRule, 19> kTypes{{
    {'C', {0, 0}}, {'N', {0, 0}}, {'F', {0, 0}},   // text, numbers as digits
    {'D', {8, 0}}, {'L', {1, 0}},                  // date YYYYMMDD, logical
    {'M', {10, 4}}, {'G', {10, 4}}, {'P', {10, 4}}, {'W', {10, 4}},  // memo-file pointers
    {'B', {10, 8}},                                 // binary memo pointer, or an 8-byte double
    {'I', {4, 0}}, {'+', {4, 0}},                   // 32-bit integers
    {'Y', {8, 0}}, {'T', {8, 0}}, {'@', {8, 0}}, {'O', {8, 0}},  // currency, datetimes, double
    {'V', {0, 0}}, {'Q', {0, 0}},                   // variable-length text / binary
    {'0', {0, 0}},                                  // the record's null flags
}};

const TypeRule* rule_of(char type) {
    for (const auto& r : kTypes)
        if (r.type == type) return &r;
    return nullptr;
}

bool width_allowed(const TypeRule& r, int width) {
    if (r.widths[0] == 0) return width >= 1;
    return width == r.widths[0] || (r.widths[1] != 0 && width == r.widths[1]);
}

std::string printable(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string(1, c);
    static const char* hex = "0123456789ABCDEF";
    return std::string("0x") + hex[u >> 4] + hex[u & 15];
}

} // namespace

std::uint32_t stated_header_length(std::span<const std::uint8_t> fixed_part) { return le16(fixed_part, 8); }

bool known_version(std::uint8_t v) {
    // Bits 0-2 give the dBASE level (2 the level before dBASE III, 3 dBASE
    // III, 4 dBASE IV, 5 dBASE V), bit 3 a dBASE IV memo, bits 4-6 SQL
    // tables, bit 7 a memo file; 0x30-0x32 are the later variant with
    // integer, double and variable-length fields, and 0xF5/0xFB the variant
    // with and without its own memo file. Only the combinations that writers of the family really produce
    // are taken, so that an arbitrary first byte is not read as a table.
    static constexpr std::array<std::uint8_t, 15> kVersions{
        0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43,
        0x63, 0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
    return std::find(kVersions.begin(), kVersions.end(), v) != kVersions.end();
}

HeaderResult parse_header(std::span<const std::uint8_t> bytes, std::uint64_t file_size) {
    if (file_size < kMinHeaderBytes || bytes.size() < kMinHeaderBytes)
        return HeaderFailure{HeaderFailure::Kind::Short, "the file is shorter than a table header"};

    TableHeader h;
    h.version = bytes[0];
    if (!known_version(h.version)) return corrupt("unknown version byte " + printable(static_cast<char>(h.version)));
    h.update_year = 1900 + bytes[1];
    h.update_month = bytes[2];
    h.update_day = bytes[3];
    h.declared_records = le32(bytes, 4);
    h.header_length = stated_header_length(bytes);
    h.record_length = le16(bytes, 10);

    if (h.header_length < kMinHeaderBytes) return corrupt("header length below 33");
    if (h.header_length > file_size) return corrupt("header length beyond the end of the file");
    if (h.header_length > bytes.size()) return corrupt("header bytes not all given");
    if (h.record_length == 0) return corrupt("record length 0");

    std::size_t pos = 32;
    bool terminated = false;
    std::uint64_t used = 1;  // the deletion flag
    while (pos < h.header_length) {
        if (bytes[pos] == 0x0D) {
            terminated = true;
            break;
        }
        if (pos + 32 > h.header_length) break;
        auto d = bytes.subspan(pos, 32);
        FieldDesc f;
        std::size_t n = 0;
        while (n < 11 && d[n] != 0) ++n;
        f.name.assign(reinterpret_cast<const char*>(d.data()), n);
        if (f.name.empty()) return corrupt("a field without a name");
        f.type = static_cast<char>(d[11]);
        const TypeRule* rule = rule_of(f.type);
        if (!rule) return corrupt("field " + f.name + " of unknown type " + printable(f.type));
        f.width = d[16];
        int dec = d[17];
        if (f.type == 'C') {
            // Text fields wider than 255 keep the high byte of the width in
            // the decimals byte: such files hold the width as a 16-bit
            // number, its low byte in the length byte.
            f.width += dec * 256;
        } else if (f.type == 'N' || f.type == 'F') {
            if (f.width > 0 && dec >= f.width)
                return corrupt("field " + f.name + " has more decimals than its width allows");
            f.decimals = dec;
        } else if (f.type == 'O' || (f.type == 'B' && f.width == 8)) {
            // Binary doubles keep their display decimals; more than a double
            // can carry means nothing.
            f.decimals = std::min(dec, 15);
        }
        if (f.width == 0) return corrupt("field " + f.name + " of width 0");
        if (!width_allowed(*rule, f.width))
            return corrupt("field " + f.name + " has a width its type cannot have");
        f.offset = static_cast<std::uint32_t>(used);
        used += static_cast<std::uint64_t>(f.width);
        if (used > h.record_length)
            return corrupt("field " + f.name + " reaches past the end of the record");
        h.fields.push_back(std::move(f));
        pos += 32;
    }
    if (!terminated) return corrupt("no field terminator within the header");
    if (h.fields.empty()) return corrupt("no fields");

    const std::uint64_t held = (file_size - h.header_length) / h.record_length;
    h.records = std::min<std::uint64_t>(h.declared_records, held);
    return h;
}

} // namespace rt::dbf
