// Reading the table header. Every number taken from the file is checked
// before it is used, so that no later read can reach outside the file or
// outside a record, whatever the bytes are.
#include "dbf/header.hpp"

#include "dbf/language_driver.hpp"

#include <algorithm>
#include <array>
#include <optional>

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
    {'C', {0, 0}},  {'N', {0, 0}},  {'F', {0, 0}},                  // text, numbers as digits
    {'D', {8, 0}},  {'L', {1, 0}},                                  // date YYYYMMDD, logical
    {'M', {10, 4}}, {'G', {10, 4}}, {'P', {10, 4}}, {'W', {10, 4}}, // memo-file pointers
    {'B', {10, 8}},                // binary memo pointer, or an 8-byte double
    {'I', {4, 0}},  {'+', {4, 0}}, // 32-bit integers
    {'Y', {8, 0}},  {'T', {8, 0}},  {'@', {8, 0}},  {'O', {8, 0}}, // currency, datetimes, double
    {'V', {0, 0}},  {'Q', {0, 0}},                                 // variable-length text / binary
    {'0', {0, 0}},                                                 // the record's null flags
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

std::uint32_t stated_header_length(std::span<const std::uint8_t> fixed_part) {
    return le16(fixed_part, 8);
}

bool known_version(std::uint8_t v) {
    // Bits 0-2 give the dBASE level (2 the level before dBASE III, 3 dBASE
    // III, 4 dBASE IV and level 7, 5 dBASE V), bit 3 a dBASE IV memo, bits 4-6 SQL
    // tables, bit 7 a memo file; 0x30-0x32 are the later variant with
    // integer, double and variable-length fields, 0x8C level 7 with a memo file, and 0xF5/0xFB the
    // variant with and without its own memo file. Only the combinations that writers of the family
    // really produce are taken, so that an arbitrary first byte is not read as a table.
    static constexpr std::array<std::uint8_t, 17> kVersions{0x02, 0x03, 0x04, 0x05, 0x30, 0x31,
                                                            0x32, 0x43, 0x63, 0x83, 0x84, 0x8B,
                                                            0x8C, 0x8E, 0xCB, 0xF5, 0xFB};
    return std::find(kVersions.begin(), kVersions.end(), v) != kVersions.end();
}

namespace {

// Where a field descriptor keeps what the driver reads.
struct DescriptorLayout {
    std::size_t first; // where the first descriptor starts
    std::size_t size;  // bytes per descriptor
    std::size_t name;  // bytes of the name
    std::size_t type, width, decimals;
    bool flags; // byte 18 holds the field's flags (the layouts with null flags)
};

constexpr DescriptorLayout kDbase{32, 32, 11, 11, 16, 17, false};
constexpr DescriptorLayout kFlagged{32, 32, 11, 11, 16, 17, true};
constexpr DescriptorLayout kLevel7{68, 48, 32, 32, 33, 34, false};

// Level 7 keeps its binary numbers and timestamps in an order of its own
// (big-endian, sign bit turned): those types are not read as the other
// layouts' fields of the same letter, only kept.
bool level7_type(char type) { return type != 'I' && type != '+' && type != 'O' && type != '@'; }

struct RawField {
    FieldDesc desc;
    int decimals_byte = 0;
    bool nullable = false;
};

// Bit 1 of a field's flags: it can hold NULL.
constexpr std::uint8_t kNullable = 0x02;

// The descriptors up to the terminator, their bytes read where the layout
// keeps them; the widths and decimals as the bytes stand.
std::variant<std::vector<RawField>, HeaderFailure>
read_descriptors(const TableHeader& h, std::span<const std::uint8_t> bytes,
                 const DescriptorLayout& l) {
    std::vector<RawField> raw;
    std::size_t pos = l.first;
    bool terminated = false;
    while (pos < h.header_length) {
        if (bytes[pos] == 0x0D) {
            terminated = true;
            break;
        }
        if (pos + l.size > h.header_length) break;
        auto d = bytes.subspan(pos, l.size);
        RawField r;
        FieldDesc& f = r.desc;
        std::size_t n = 0;
        while (n < l.name && d[n] != 0) ++n;
        // Some writers pad the name with blanks instead of NULs.
        while (n > 0 && d[n - 1] == ' ') --n;
        f.name.assign(reinterpret_cast<const char*>(d.data()), n);
        if (f.name.empty()) return corrupt("a field without a name");
        f.type = static_cast<char>(d[l.type]);
        if (!rule_of(f.type))
            return corrupt("field " + f.name + " of unknown type " + printable(f.type));
        f.readable = !h.level7 || level7_type(f.type);
        f.width = d[l.width];
        f.code_page = code_page_of_language_driver(h.language_driver);
        r.decimals_byte = d[l.decimals];
        r.nullable = l.flags && (d[18] & kNullable) != 0;
        raw.push_back(std::move(r));
        pos += l.size;
    }
    if (!terminated) return corrupt("no field terminator within the header");
    if (raw.empty()) return corrupt("no fields");
    return raw;
}

// A text field's decimals byte is the high byte of a width above 255
// where the widths read that way fill the record exactly; where only the
// plain widths do, the byte means nothing. Otherwise it is read as the
// high byte, and the checks of each field decide.
bool text_decimals_are_high_width_bytes(const std::vector<RawField>& raw,
                                        std::uint64_t record_length) {
    std::uint64_t plain = 1, wide = 1;
    bool any_high = false;
    for (const auto& r : raw) {
        plain += static_cast<std::uint64_t>(r.desc.width);
        wide += static_cast<std::uint64_t>(r.desc.width);
        if (r.desc.type == 'C' && r.decimals_byte != 0) {
            wide += static_cast<std::uint64_t>(r.decimals_byte) * 256;
            any_high = true;
        }
    }
    return !any_high || wide == record_length || plain != record_length;
}

// Gives each field its width, decimals, offset in the record and null
// bits, and adds it to the header; the first field that its type or the
// record cannot hold is the failure.
std::optional<HeaderFailure> place_fields(TableHeader& h, std::vector<RawField>& raw,
                                          bool high_byte) {
    std::uint64_t used = 1; // the deletion flag
    int null_bits = 0;
    for (auto& r : raw) {
        FieldDesc& f = r.desc;
        const TypeRule* rule = rule_of(f.type);
        const int dec = r.decimals_byte;
        if (f.type == 'C') {
            if (high_byte) f.width += dec * 256;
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
        // The null flags give each field its bits in the order of the
        // fields: a variable-length field one for whether it is shorter than
        // its width, then a field that can be NULL one for whether it is.
        if (f.type == 'V' || f.type == 'Q') f.varlength_bit = null_bits++;
        if (r.nullable && f.type != '0') f.null_bit = null_bits++;
        if (f.type == '0') h.null_flags = static_cast<int>(h.fields.size());
        h.fields.push_back(std::move(f));
    }
    if (null_bits > 0) {
        const bool fits = h.null_flags >= 0 &&
                          h.fields[static_cast<std::size_t>(h.null_flags)].width * 8 >= null_bits;
        if (!fits) return corrupt("fields that can be NULL without null flags to hold their bits");
    }
    return std::nullopt;
}

HeaderResult parse_fields(TableHeader h, std::span<const std::uint8_t> bytes,
                          const DescriptorLayout& l, std::uint64_t file_size) {
    auto read = read_descriptors(h, bytes, l);
    if (auto* failure = std::get_if<HeaderFailure>(&read)) return std::move(*failure);
    auto& raw = std::get<std::vector<RawField>>(read);
    if (auto failure =
            place_fields(h, raw, text_decimals_are_high_width_bytes(raw, h.record_length)))
        return std::move(*failure);
    const std::uint64_t held = (file_size - h.header_length) / h.record_length;
    h.records = std::min<std::uint64_t>(h.declared_records, held);
    return h;
}

} // namespace

HeaderResult parse_header(std::span<const std::uint8_t> bytes, std::uint64_t file_size) {
    if (file_size < kMinHeaderBytes || bytes.size() < kMinHeaderBytes)
        return HeaderFailure{HeaderFailure::Kind::Short, "the file is shorter than a table header"};

    TableHeader h;
    h.version = bytes[0];
    if (!known_version(h.version))
        return corrupt("unknown version byte " + printable(static_cast<char>(h.version)));
    h.update_year = 1900 + bytes[1];
    h.update_month = bytes[2];
    h.update_day = bytes[3];
    h.declared_records = le32(bytes, 4);
    h.header_length = stated_header_length(bytes);
    h.record_length = le16(bytes, 10);
    h.language_driver = bytes[29];

    if (h.header_length < kMinHeaderBytes) return corrupt("header length below 33");
    if (h.header_length > file_size) return corrupt("header length beyond the end of the file");
    if (h.header_length > bytes.size()) return corrupt("header bytes not all given");
    if (h.record_length == 0) return corrupt("record length 0");

    const bool flagged = h.version >= 0x30 && h.version <= 0x32;
    if (h.version == 0x8C) {
        h.level7 = true;
        return parse_fields(h, bytes, kLevel7, file_size);
    }
    HeaderResult r = parse_fields(h, bytes, flagged ? kFlagged : kDbase, file_size);
    // 0x04 is both dBASE IV without a memo file and level 7 without one:
    // the 32-byte reading is tried first, so that every table read before
    // level 7 was known reads as it did.
    if (h.version == 0x04 && std::holds_alternative<HeaderFailure>(r)) {
        h.level7 = true;
        HeaderResult seven = parse_fields(h, bytes, kLevel7, file_size);
        if (std::holds_alternative<TableHeader>(seven)) return seven;
    }
    return r;
}

} // namespace rt::dbf
