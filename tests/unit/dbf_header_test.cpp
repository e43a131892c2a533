// The table header as the driver reads it: every malformed shape is refused
// with the failure the operator is shown (a read error for a file shorter
// than any header, corruption for everything else), and the variants that
// real writers of the format produce are read.
#include "dbf/header.hpp"
#include "item_table.hpp"
#include "table_writer.hpp"

#include "support/case_names.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using rt::dbf::HeaderFailure;
using rt::dbf::TableHeader;

// Three items; header length 193 (5 fields), record length 56.
std::string three_items() {
    tools::TableWriter w(tools::item_fields());
    for (long long i = 1; i <= 3; ++i)
        w.add({i, std::string("item"), 2.5, 1LL, tools::Ymd{2024, 1, 2}});
    // The bytes come to 362: 193 of header, three records of 56, and one end marker. Cases below
    // that pop the last byte remove that marker, not record data.
    return w.bytes();
}

// Stores the low byte first, as the header's 16-bit numbers are laid out: 193 (0x00C1) becomes C1
// 00. Bits above the sixteenth are dropped, and both `at` and `at + 1` must already lie inside the
// string, since indexing does not grow it.
void set16(std::string& b, std::size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
// Low half first, so the four bytes end up in little-endian order: 10 is stored as 0A 00 00 00.
void set32(std::string& b, std::size_t at, unsigned v) {
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}
constexpr std::size_t kDesc = 32;          // first field descriptor
// Byte 192 with five descriptors of 32 bytes. The header length counts the terminator too, hence
// 193 and not 192.
constexpr std::size_t kTerm = 32 + 5 * 32; // the terminator's position

// The parser gets two things: a view of at most kMaxHeaderBytes from the front, and the size of
// the whole file. The size is what lets it check the stated header length and record count against
// what the file really holds.
rt::dbf::HeaderResult parse(const std::string& b) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    return rt::dbf::parse_header(
        bytes.first(std::min<std::size_t>(b.size(), rt::dbf::kMaxHeaderBytes)), b.size());
}

struct Malformed {
    const char* what;
    // Applied to a fresh copy of the three-item table, so one case's damage never reaches another.
    std::function<void(std::string&)> edit;
    HeaderFailure::Kind kind;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& o, const Malformed& c) { return o << c.what; }

class MalformedHeader : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedHeader, IsRefused) {
    std::string b = three_items();
    GetParam().edit(b);
    auto r = parse(b);
    // Has to be an ASSERT: std::get below throws if the variant holds a table instead of a
    // failure.
    ASSERT_TRUE(std::holds_alternative<HeaderFailure>(r)) << GetParam().what;
    EXPECT_EQ(std::get<HeaderFailure>(r).kind, GetParam().kind)
        << std::get<HeaderFailure>(r).reason;
}

using K = HeaderFailure::Kind;
// Offsets used by the edits: byte 0 is the version, 8 the header length, 10 the record length.
// Within a 32-byte descriptor, 0 starts the name, 11 is the type, 16 the width, 17 the decimals
// and 18 the flags. Descriptor n (from 0) starts at kDesc + n * 32, so kDesc + 4 * 32 + 16 is the
// width of DATA. Setting that to 9 makes the fields and the flag byte need 57 bytes of a 56-byte
// record.
const Malformed kMalformed[] = {
    {"empty file", [](std::string& b) { b.clear(); }, K::Short},
    {"20 bytes", [](std::string& b) { b.resize(20); }, K::Short},
    {"32 bytes, no terminator room", [](std::string& b) { b.resize(32); }, K::Short},
    {"version 0x00", [](std::string& b) { b[0] = 0x00; }, K::Corruption},
    {"version 0xFF", [](std::string& b) { b[0] = '\xFF'; }, K::Corruption},
    {"version 0x01", [](std::string& b) { b[0] = 0x01; }, K::Corruption},
    {"text file", [](std::string& b) { b = std::string(200, 'x'); }, K::Corruption},
    {"header length 32", [](std::string& b) { set16(b, 8, 32); }, K::Corruption},
    {"header length 0", [](std::string& b) { set16(b, 8, 0); }, K::Corruption},
    {"header length beyond the file",
     [](std::string& b) { set16(b, 8, static_cast<unsigned>(b.size() + 1)); }, K::Corruption},
    {"header cut short by the end of the file", [](std::string& b) { b.resize(100); },
     K::Corruption},
    {"zero fields",
     [](std::string& b) {
         // The terminator takes the place of the first descriptor, and the length becomes 32 + 1
         // to agree with it. The header is then consistent except that it describes no fields.
         b[32] = 0x0D;
         set16(b, 8, 33);
     },
     K::Corruption},
    {"record length 0", [](std::string& b) { set16(b, 10, 0); }, K::Corruption},
    {"record length without the flag byte", [](std::string& b) { set16(b, 10, 55); },
     K::Corruption},
    {"record length 1", [](std::string& b) { set16(b, 10, 1); }, K::Corruption},
    {"a field of width 0", [](std::string& b) { b[kDesc + 32 + 16] = 0; }, K::Corruption},
    {"the last field reaching past the record", [](std::string& b) { b[kDesc + 4 * 32 + 16] = 9; },
     K::Corruption},
    {"no terminator", [](std::string& b) { b[kTerm] = ' '; }, K::Corruption},
    {"terminator beyond the header length", [](std::string& b) { set16(b, 8, kTerm); },
     K::Corruption},
    {"unknown field type", [](std::string& b) { b[kDesc + 11] = 'X'; }, K::Corruption},
    {"field type NUL", [](std::string& b) { b[kDesc + 11] = '\0'; }, K::Corruption},
    {"decimals as wide as the number", [](std::string& b) { b[kDesc + 2 * 32 + 17] = 9; },
     K::Corruption},
    {"date field of width 7", [](std::string& b) { b[kDesc + 4 * 32 + 16] = 7; }, K::Corruption},
    {"logical field of width 2",
     [](std::string& b) {
         // DATA turns into a logical field two bytes wide. The fields now fill less than the
         // record, which is allowed by itself (see "record longer than its fields"), so the width
         // is what must be refused.
         b[kDesc + 4 * 32 + 11] = 'L';
         b[kDesc + 4 * 32 + 16] = 2;
     },
     K::Corruption},
    {"a field without a name", [](std::string& b) { b[kDesc] = '\0'; }, K::Corruption},
    {"a text field's decimals byte where neither width fills the record",
     [](std::string& b) {
         // The byte could be the high part of DESCRICAO's width, so the fields may need 56 bytes
         // (width 30) or 312 (width 286). A record length of 60 matches neither reading.
         b[kDesc + 32 + 17] = 1;
         set16(b, 10, 60);
     },
     K::Corruption},
    {"a field that can be NULL without null flags",
     [](std::string& b) {
         // Version 0x30 alone is accepted further down. What makes this one corrupt is the
         // nullable bit on COD in a table that has no field to hold the null flags.
         b[0] = 0x30;
         b[kDesc + 18] = 0x02;
     },
     K::Corruption},
};

INSTANTIATE_TEST_SUITE_P(Table, MalformedHeader, ::testing::ValuesIn(kMalformed),
                         testing_support::PrintedName());

TEST(HeaderRead, ReadsTheFieldsAndRecordLayout) {
    auto r = parse(three_items());
    ASSERT_TRUE(std::holds_alternative<TableHeader>(r));
    const auto& h = std::get<TableHeader>(r);
    EXPECT_EQ(h.header_length, 193u);
    EXPECT_EQ(h.record_length, 56u);
    EXPECT_EQ(h.records, 3u);
    ASSERT_EQ(h.fields.size(), 5u);
    const char* names[] = {"COD", "DESCRICAO", "PRECO", "QTD", "DATA"};
    const char types[] = {'N', 'C', 'N', 'N', 'D'};
    const int widths[] = {5, 30, 9, 3, 8}, decimals[] = {0, 0, 2, 0, 0};
    // Offsets count from the start of the record, whose byte 0 is the deletion flag, so the first
    // field is at 1. Each next one adds the width before it: 1 + 5 = 6, 6 + 30 = 36, 36 + 9 = 45,
    // 45 + 3 = 48.
    const unsigned offsets[] = {1, 6, 36, 45, 48};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(h.fields[i].name, names[i]);
        EXPECT_EQ(h.fields[i].type, types[i]);
        EXPECT_EQ(h.fields[i].width, widths[i]);
        EXPECT_EQ(h.fields[i].decimals, decimals[i]);
        EXPECT_EQ(h.fields[i].offset, offsets[i]);
    }
    // Record numbers start at 1, so record 3 has two records before it and begins at byte 305.
    EXPECT_EQ(h.record_offset(3), 193u + 2 * 56u);
}

TEST(HeaderRead, TheStatedLengthIsReadFromTheFixedPartAloneUnchecked) {
    // Only the 32 bytes before the descriptors are kept, so the length has to come from those
    // alone.
    std::string b = three_items().substr(0, 32);
    auto fixed = [&] {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(b.data()),
                                             b.size());
    };
    EXPECT_EQ(rt::dbf::stated_header_length(fixed()), 193u);
    // 0 and 32 are lengths that parse_header refuses, yet they come back as stated: checking is
    // left to the full parse. 0x1234 would show swapped bytes, and 65535 is the largest value the
    // two bytes can hold.
    for (unsigned stated : {0u, 32u, 0x1234u, 65535u}) {
        set16(b, 8, stated);
        EXPECT_EQ(rt::dbf::stated_header_length(fixed()), stated);
    }
}

TEST(HeaderRead, AcceptsEveryVersionOfTheFamily) {
    for (int v : {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43, 0x63, 0x83, 0x84, 0x8B, 0x8E,
                  0xCB, 0xF5, 0xFB}) {
        // Only the version byte changes, so the descriptors stay 32 bytes long. Version 0x04 is
        // also read with 48-byte descriptors in the level 7 test, so that byte alone cannot decide
        // the layout.
        std::string b = three_items();
        b[0] = static_cast<char>(v);
        EXPECT_TRUE(std::holds_alternative<TableHeader>(parse(b))) << "version " << v;
    }
}

struct Legit {
    const char* what;
    std::function<void(std::string&)> edit;
    // The count the driver should use, which is the smaller of the stated count and the whole
    // records the file has room for: 10 stated with 3 present gives 3, and 2 stated with 3 present
    // gives 2.
    std::uint64_t records;
};

std::ostream& operator<<(std::ostream& o, const Legit& c) { return o << c.what; }

class LegitimateVariant : public ::testing::TestWithParam<Legit> {};

TEST_P(LegitimateVariant, Opens) {
    std::string b = three_items();
    GetParam().edit(b);
    auto r = parse(b);
    // The message after << is evaluated only when the assertion fails, so std::get for the failure
    // is not reached while the variant holds a table.
    ASSERT_TRUE(std::holds_alternative<TableHeader>(r))
        << GetParam().what << ": " << std::get<HeaderFailure>(r).reason;
    EXPECT_EQ(std::get<TableHeader>(r).records, GetParam().records);
    EXPECT_EQ(std::get<TableHeader>(r).fields.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LegitimateVariant,
    ::testing::Values(
        Legit{"extra bytes after the terminator",
              [](std::string& b) {
                  // The zeros go between the terminator and the first record, and the header
                  // length grows to 456. Records must be located by that length, not by where the
                  // terminator stands.
                  b.insert(kTerm + 1, std::string(263, '\0'));
                  set16(b, 8, 193 + 263);
              },
              3},
        Legit{"record longer than its fields",
              [](std::string& b) {
                  // Rebuilds the file with four blanks after each record: the header, three
                  // records of 60 bytes, then the end marker. The stated record length must change
                  // along with the data, or the record boundaries would drift.
                  std::string out = b.substr(0, 193);
                  for (int i = 0; i < 3; ++i)
                      out += b.substr(193 + 56 * static_cast<std::size_t>(i), 56) + "    ";
                  out += '\x1A';
                  set16(out, 10, 60);
                  b = out;
              },
              3},
        Legit{"a record count larger than the file holds", [](std::string& b) { set32(b, 4, 10); },
              3},
        Legit{"a count of four billion", [](std::string& b) { set32(b, 4, 0xFFFFFFFFu); }, 3},
        Legit{"a partial last record",
              [](std::string& b) {
                  // Four records are stated, but after the third only 30 of the fourth's 56 bytes
                  // exist, so 198 bytes of data yield three whole records.
                  set32(b, 4, 4);
                  b.pop_back();
                  b += std::string(30, ' ');
              },
              3},
        Legit{"no end marker", [](std::string& b) { b.pop_back(); }, 3},
        Legit{"a count smaller than the file holds", [](std::string& b) { set32(b, 4, 2); }, 2},
        Legit{"no records",
              [](std::string& b) {
                  // The file ends right at the header, with neither records nor an end marker.
                  set32(b, 4, 0);
                  b.resize(193);
              },
              0},
        Legit{"a terminator followed by a NUL",
              [](std::string& b) {
                  b.insert(kTerm + 1, std::string(1, '\0'));
                  set16(b, 8, 194);
              },
              3}),
    testing_support::PrintedName());

TEST(HeaderRead, WideTextFieldKeepsTheHighByteOfItsWidthInTheDecimals) {
    std::string b = three_items();
    // DESCRICAO C(30) becomes C(30 + 256) and the record grows with it.
    b[kDesc + 32 + 17] = 1;
    // The record length settles which width is meant: 1 + 5 + 286 + 9 + 3 + 8 = 312, so the
    // decimals byte counts as 256 more characters and not as decimals.
    set16(b, 10, 56 + 256);
    // The old 56-byte records no longer fit the layout, so they are replaced by three blank ones
    // of 312 bytes.
    b.resize(193);
    b += std::string(3 * (56 + 256), ' ');
    auto r = parse(b);
    ASSERT_TRUE(std::holds_alternative<TableHeader>(r));
    EXPECT_EQ(std::get<TableHeader>(r).fields[1].width, 286);
    EXPECT_EQ(std::get<TableHeader>(r).fields[2].offset, 6u + 286u);
}

TEST(HeaderRead, NamesPaddedWithBlanksReadTrimmed) {
    tools::Layout blanks;
    blanks.name_padding = ' ';
    tools::TableWriter w(tools::item_fields(), blanks);
    auto r = parse(w.bytes());
    ASSERT_TRUE(std::holds_alternative<TableHeader>(r));
    EXPECT_EQ(std::get<TableHeader>(r).fields[0].name, "COD");
    EXPECT_EQ(std::get<TableHeader>(r).fields[1].name, "DESCRICAO");
}

TEST(HeaderRead, Level7DescriptorsGiveTheSameFields) {
    // Both version bytes are tried with the longer descriptors; the layout differs but names,
    // decimals and record offsets must not.
    for (std::uint8_t version : {0x04, 0x8C}) {
        tools::Layout seven;
        seven.version = version;
        seven.level7 = true;
        tools::TableWriter w(tools::item_fields(), seven);
        auto r = parse(w.bytes());
        ASSERT_TRUE(std::holds_alternative<TableHeader>(r)) << std::get<HeaderFailure>(r).reason;
        const auto& h = std::get<TableHeader>(r);
        EXPECT_TRUE(h.level7);
        ASSERT_EQ(h.fields.size(), 5u);
        EXPECT_EQ(h.fields[2].name, "PRECO");
        EXPECT_EQ(h.fields[2].decimals, 2);
        EXPECT_EQ(h.fields[4].offset, 48u);
        // Here the fixed part takes 68 bytes and a descriptor 48, which with the terminator makes
        // 309.
        EXPECT_EQ(h.header_length, 68u + 5 * 48 + 1);
    }
}

TEST(HeaderRead, Level7TypesOfAnotherEncodingAreKeptUnread) {
    for (char type : {'I', '+', 'O', '@'}) {
        tools::Layout seven;
        seven.version = 0x8C;
        seven.level7 = true;
        // The field is written as text of the same width the patched type will have, so changing
        // the type byte leaves the record layout valid.
        const int width = type == 'I' || type == '+' ? 4 : 8;
        tools::TableWriter w({{"COD", 'N', 5, 0}, {"N", 'C', width, 0}, {"D", 'C', 3, 0}}, seven);
        std::string b = w.bytes();
        // The type byte of the second descriptor: 68 bytes of fixed part, one descriptor of 48,
        // then 32 bytes into the next.
        b[68 + 48 + 32] = type;
        auto r = parse(b);
        ASSERT_TRUE(std::holds_alternative<TableHeader>(r)) << type;
        const auto& h = std::get<TableHeader>(r);
        EXPECT_FALSE(h.fields[1].readable) << type;
        EXPECT_TRUE(h.fields[0].readable && h.fields[2].readable) << type;
        // An unreadable field still takes up its width, so D follows at 10 after a 4-byte field
        // and at 14 after an 8-byte one.
        EXPECT_EQ(h.fields[2].offset, 6u + static_cast<unsigned>(width)) << type;
    }
    // The same letters in the other layouts are read.
    tools::Layout vfp;
    vfp.version = 0x30;
    vfp.after_terminator = 263;
    tools::TableWriter w({{"COD", 'N', 5, 0}, {"N", 'C', 4, 0}}, vfp);
    std::string b = w.bytes();
    // With 32-byte descriptors the type is at byte 11, and the same 'I' is now a type the driver
    // reads.
    b[32 + 32 + 11] = 'I';
    auto r = parse(b);
    ASSERT_TRUE(std::holds_alternative<TableHeader>(r));
    EXPECT_TRUE(std::get<TableHeader>(r).fields[1].readable);
}

TEST(HeaderRead, NullBitsGoToVariableLengthFieldsThenNullableOnesInFieldOrder) {
    tools::Layout vfp;
    vfp.version = 0x30;
    vfp.after_terminator = 263;
    // Bits are handed out in one pass over the fields, and a variable-length field takes its
    // length bit before its null bit. A gets 0, V gets 1 and 2, B gets none, and C gets 3.
    tools::TableWriter w({{"A", 'N', 3, 0, 0x02},
                          {"V", 'V', 4, 0, 0x02},
                          {"B", 'C', 2, 0, 0x00},
                          {"C", 'C', 2, 0, 0x02},
                          {"_NullFlags", '0', 1, 0, 0x05}},
                         vfp);
    auto r = parse(w.bytes());
    ASSERT_TRUE(std::holds_alternative<TableHeader>(r)) << std::get<HeaderFailure>(r).reason;
    const auto& h = std::get<TableHeader>(r);
    EXPECT_EQ(h.null_flags, 4);
    EXPECT_EQ(h.fields[0].null_bit, 0);
    EXPECT_EQ(h.fields[1].varlength_bit, 1); // whether V is shorter than its width
    EXPECT_EQ(h.fields[1].null_bit, 2);
    EXPECT_EQ(h.fields[2].null_bit, -1);
    EXPECT_EQ(h.fields[3].null_bit, 3);
    // -1 stands for "no such bit", which is distinct from bit 0, a real position.
    for (std::size_t i : {0, 2, 3}) EXPECT_EQ(h.fields[i].varlength_bit, -1);
}

TEST(HeaderRead, CountsRecordsOfAFileLargerThanFourGigabytes) {
    std::string b = three_items().substr(0, 193);
    // The stated count is far above what the size allows, so the result has to come from the size:
    // the data after the header divides into 100,000,000 records with 7 bytes left over.
    set32(b, 4, 0xFFFFFFF0u);
    const std::uint64_t size =
        193 + 56ull * 100'000'000ull + 7; // 5.6 GB, a partial record at its end
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    // Called directly because parse() would pass the 193 bytes at hand as the file's size; here
    // the size is only claimed and no such file is needed.
    auto r = rt::dbf::parse_header(bytes, size);
    ASSERT_TRUE(std::holds_alternative<TableHeader>(r));
    const auto& h = std::get<TableHeader>(r);
    EXPECT_EQ(h.records, 100'000'000u);
    // The last record starts at byte 5,600,000,137, past what 32 bits can hold, so the
    // multiplication must be done in 64 bits.
    EXPECT_EQ(h.record_offset(100'000'000u), 193u + 56ull * 99'999'999ull);
}

} // namespace
