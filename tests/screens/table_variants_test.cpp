// Tables laid out as other writers lay them out, through the whole program:
// for each variant (version byte, language driver, field layout) the row
// the grid opens on, and the bytes that an edit of each of the five columns
// leaves: only those fields' bytes change (with the one null-flags bit of a
// field that was NULL), every other byte of the file stays, and
// python3-dbfread reads the new values where it reads the variant.
#include "edit_screens.hpp"
#include "support/key_script.hpp"

#include "term/keys.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

using namespace browse_screens;
using namespace edit_screens;
using namespace testing_support;
namespace key = rt::key;

std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// 1999-12-31 12:30:15 as a datetime field holds it: day number, milliseconds.
const std::string kNewYearsEve = le32(2451544) + le32((12 * 3600 + 30 * 60 + 15) * 1000);
// The date the edit types, 12/25/2023, with that time of day kept.
const std::string kChristmasAtHalfPastTwelve =
    le32(2460304) + le32((12 * 3600 + 30 * 60 + 15) * 1000);

std::vector<tools::FieldSpec> item_fields(char date_type = 'D') {
    return {{"COD", 'N', 5, 0},
            {"DESCRICAO", 'C', 30, 0},
            {"PRECO", 'N', 9, 2},
            {"QTD", 'N', 3, 0},
            {"DATA", date_type, 8, 0}};
}

const std::vector<tools::Cell> kItem = {42LL, std::string("Parafuso"), 1234.5, 12LL,
                                        tools::Ymd{2024, 3, 9}};

const std::string kShownItem =
    "             42 │ Parafuso             │   1,234.50 │  12 │ 03/09/2024          ";
const std::string kEdited = "    7Novo" + std::string(26, ' ') + "    12.50  520231225";
const char* kReadEdited = "7|'Novo'|12.50|5|2023-12-25";

// A variant names only where it differs from the item table in the plain
// dBASE III layout.
struct Variant {
    const char* name;
    tools::Layout layout{};
    std::vector<tools::FieldSpec> fields = item_fields(); // the five first, in the grid's order
    std::vector<tools::Cell> record = kItem;
    // A change of the header bytes after the writer laid them out.
    std::function<void(std::string&)> edit_header = nullptr;
    std::string shown = kShownItem; // the opened row (UTF-8)
    std::string stored = kEdited;   // the five fields' bytes after the edits, one after the other
    // Changes beyond the five fields: (offset in the record, new byte).
    std::vector<std::pair<std::size_t, char>> also{};
    // What python3-dbfread reads, or null where it does not read the variant.
    const char* read_back = nullptr;
    // A code-page file beside the table: its name and what it says.
    std::optional<std::pair<std::string, std::string>> beside = std::nullopt;
};

std::ostream& operator<<(std::ostream& o, const Variant& v) { return o << v.name; }

// Keys that edit every column of the opened row, from the first.
std::vector<int> edit_every_column() {
    return std::vector{key::Enter} + typed("7") + std::vector{key::Enter, key::Right, key::Enter} +
           typed("Novo") + std::vector{key::CtrlY, key::Enter, key::Right, key::Enter} +
           typed("12.5") + std::vector{key::Enter, key::Right, key::Enter} + typed("5") +
           std::vector{key::Enter, key::Right, key::Enter} + typed("12252023") +
           std::vector{key::Esc};
}

std::string read_back(const std::filesystem::path& dir, const std::filesystem::path& table) {
    const auto script = dir / "read.py";
    write_bytes(script, "import dbfread,sys\n"
                        "r=list(list(dbfread.DBF(sys.argv[1],char_decode_errors='strict',ignore_"
                        "missing_memofile=True))[0].values())\n"
                        "d=r[4].isoformat() if r[4] is not None else None\n"
                        "print(r[0],repr(r[1]),'%.2f'%r[2],r[3],d,sep='|')\n");
    const std::string cmd = "/usr/bin/python3 " + script.string() + " " + table.string() + " 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return "popen failed";
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The variant's table, and the run that edits every column of its record.
struct Edited {
    tools::TableWriter table;
    std::string before;
    ProgramRun run;
    RunResult result;
    std::filesystem::path path;

    explicit Edited(const Variant& v) : table(v.fields, v.layout) {
        table.last_update({2024, 5, 17});
        table.add(v.record);
        before = table.bytes();
        if (v.edit_header) v.edit_header(before);
        path = run.dir() / "ITENS.dbf";
        write_bytes(path, before);
        if (v.beside) write_bytes(run.dir() / v.beside->first, v.beside->second);
        for (int k : edit_every_column()) run.batch({k});
        result = run.run();
    }
};

class TableVariant : public ::testing::TestWithParam<Variant> {};

TEST_P(TableVariant, ShowsItsRowAndEditsOnlyTheFieldsBytes) {
    const Variant& v = GetParam();
    Edited e(v);
    const RunResult& r = e.result;
    const tools::TableWriter& table = e.table;
    const std::string& bytes = e.before;
    const auto& path = e.path;
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_FALSE(r.script_exhausted);

    ASSERT_FALSE(r.waits.empty());
    EXPECT_EQ(row_text(r.waits.front(), kFirstRecordRow), v.shown) << "the row the grid opens on";

    const std::string after = file_bytes(path);
    ASSERT_EQ(after.size(), bytes.size());
    std::set<std::size_t> allowed;
    std::string stored;
    for (std::size_t f = 0; f < 5; ++f) {
        const Range field = field_range(table, 1, f);
        for (std::size_t at = field.first; at < field.end; ++at) allowed.insert(at);
        stored += after.substr(field.first, field.end - field.first);
    }
    EXPECT_EQ(stored, v.stored);
    for (const auto& [at, byte] : v.also) {
        const std::size_t pos = table.record_offset(1) + at;
        allowed.insert(pos);
        EXPECT_EQ(after[pos], byte) << "record byte " << at;
    }
    for (std::size_t at : differing(bytes, after))
        EXPECT_TRUE(allowed.count(at)) << "byte " << at << " changed";
}

// The variants python3-dbfread reads (it reads neither level 7 nor a text
// field's decimals byte as meaning nothing, and takes an id of another code
// page for ASCII).
class ReadBack : public ::testing::TestWithParam<Variant> {};

TEST_P(ReadBack, AnIndependentReaderReadsTheEdits) {
    const Variant& v = GetParam();
    if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
        FAIL() << "/usr/bin/python3 has no dbfread (scripts/setup installs python3-dbfread)";
    Edited e(v);
    ASSERT_EQ(e.result.exit_code, 0) << e.result.err;
    EXPECT_EQ(read_back(e.run.dir().path(), e.path), v.read_back);
}

// Fields beyond the five that a later layout adds: a text that can be NULL
// and is, and the null flags.
std::vector<tools::FieldSpec> nullable_item_fields() {
    auto f = item_fields('T');
    f[0].flags = 0x02;                     // COD: bit 0
    f[3].flags = 0x02;                     // QTD: bit 1
    f.push_back({"OBS", 'C', 5, 0, 0x02}); // bit 2
    f.push_back({"_NullFlags", '0', 1, 0, 0x05});
    return f;
}

// The record offset of the null-flags byte of nullable_item_fields().
constexpr std::size_t kNullFlagsAt = 1 + 5 + 30 + 9 + 3 + 8 + 5;

tools::Layout vfp() {
    tools::Layout l;
    l.version = 0x30;
    l.after_terminator = 263;
    return l;
}

tools::Layout with_version(std::uint8_t v) {
    tools::Layout l;
    l.version = v;
    return l;
}

tools::Layout blank_names() {
    tools::Layout l;
    l.name_padding = ' ';
    return l;
}

tools::Layout code_page(std::uint8_t language_driver) {
    tools::Layout l;
    l.language_driver = language_driver;
    return l;
}

// "CAFÉ TORRADO" in code page 1252.
const std::string kCafeTorrado1252 = "CAF\xc9 TORRADO";

// The item with a description in a code page's bytes, and the row showing it.
std::vector<tools::Cell> item_named(std::string bytes) {
    return {42LL, std::move(bytes), 1234.5, 12LL, tools::Ymd{2024, 3, 9}};
}
// The letters of a UTF-8 text.
std::size_t letters(const std::string& utf8) {
    std::size_t n = 0;
    for (char ch : utf8) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

std::string shown_named(const std::string& utf8) {
    return "             42 │ " + utf8 + std::string(21 - letters(utf8), ' ') +
           "│   1,234.50 │  12 │ 03/09/2024          ";
}

std::string le64(std::uint64_t v) { return le32(static_cast<std::uint32_t>(v)) + le32(v >> 32); }

std::string double_bytes(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return le64(bits);
}

// The item with its price in a field of another type, whose descriptor
// declares no decimals (as some writers leave every binary or float field):
// the price's bytes before the edit and after it.
Variant priced_as(const char* name, tools::Layout layout, char type, int width, std::string price,
                  const std::string& edited) {
    auto fields = item_fields();
    fields[2] = {"PRECO", type, width, 0};
    return {
        .name = name,
        .layout = layout,
        .fields = fields,
        .record = {42LL, std::string("Parafuso"), std::move(price), 12LL, tools::Ymd{2024, 3, 9}},
        .stored = "    7Novo" + std::string(26, ' ') + edited + "  520231225",
        .read_back = kReadEdited};
}

// The item fields of a level 7 table and, after them, one field of each
// type in level 7's own encoding: a number, an autoincrement, a double and
// a timestamp.
std::vector<tools::FieldSpec> level7_with_unread_fields() {
    auto f = item_fields();
    f.push_back({"QTD_MINIMA", 'I', 4, 0});
    f.push_back({"ID", '+', 4, 0});
    f.push_back({"PESO", 'O', 8, 0});
    f.push_back({"ALTERADO", '@', 8, 0});
    return f;
}

std::vector<tools::Cell> joined(std::vector<tools::Cell> a, const std::vector<tools::Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

tools::Layout level7(std::uint8_t v) {
    tools::Layout l;
    l.version = v;
    l.level7 = true;
    return l;
}

const std::vector<Variant> kVariants = {
    Variant{.name = "dBASE III", .read_back = kReadEdited},
    Variant{.name = "names padded with blanks", .layout = blank_names(), .read_back = kReadEdited},
    Variant{.name = "a text field's decimals byte set where the plain widths fill the record",
            .edit_header = [](std::string& b) { b[32 + 32 + 17] = 2; }},
    Variant{.name = "version 0x84", .layout = with_version(0x84), .read_back = kReadEdited},
    Variant{.name = "level 7 without a memo file", .layout = level7(0x04)},
    Variant{.name = "level 7 with a memo file", .layout = level7(0x8C)},
    Variant{.name = "level 7 with fields it keeps unread beside the five",
            .layout = level7(0x8C),
            .fields = level7_with_unread_fields(),
            .record = joined(kItem, {std::string("\x80\x00\x00\x07", 4),
                                     std::string("\x80\x00\x00\x01", 4),
                                     std::string("\xc0\x29\x00\x00\x00\x00\x00\x00", 8),
                                     std::string("\x42\xcc\x8b\x5c\x8d\x2e\x40\x00", 8)})},
    Variant{
        .name = "null flags and a datetime",
        .layout = vfp(),
        .fields = nullable_item_fields(),
        .record = {42LL, std::string("Parafuso"), 1234.5, std::string("  9"), kNewYearsEve,
                   std::string("nulo"), std::string("\x06")},
        .shown = "             42 │ Parafuso             │   1,234.50 │     │ 12/31/1999          ",
        .stored = "    7Novo" + std::string(26, ' ') + "    12.50  5" + kChristmasAtHalfPastTwelve,
        .also = {{kNullFlagsAt, '\x04'}},
        .read_back = "7|'Novo'|12.50|5|2023-12-25T12:30:15"},
    priced_as("a double whose descriptor declares no decimals", vfp(), 'B', 8, double_bytes(1234.5),
              double_bytes(12.5)),
    priced_as("a float field whose descriptor declares fewer decimals than its value has", {}, 'F',
              9, "  1234.50", "    12.50"),
    priced_as("a currency field", vfp(), 'Y', 8, le64(12345000), le64(125000)),
};

// A description in a code page's bytes, and how the row shows it: the
// table's code page comes from its header, from a code-page file beside it
// (ITENS.cpg, or any letter case of it) or from neither.
struct Described {
    const char* name;
    tools::Layout layout;
    std::string bytes; // the description as the table holds it
    std::string shown; // and as the row shows it (UTF-8)
    const char* read_back = kReadEdited;
    const char* beside = nullptr; // the code-page file's name, and what it says
    const char* beside_says = nullptr;
};

const tools::Layout kNoCodePage{};

const Described kDescriptions[] = {
    {"code page 850", code_page(0x02),
     "P\xc7O A\x80\xe9"
     "CAR",
     "PÃO AÇÚCAR"},
    {"code page 1252", code_page(0x03), "CAF\xc9 \x80", "CAFÉ €"},
    {"code page 1252 as 0x57", code_page(0x57), "P\xc3O", "PÃO"},
    {"code page 866", code_page(0x65), "\x82\xa8\xad\xe2", "Винт"},
    {"code page 852", code_page(0x64),
     "\x9d\xa0"
     "d\xab",
     "Łádź"},
    {"code page 1250", code_page(0xC8),
     "\xa3\xf3"
     "d\x9f",
     "Łódź"},
    {"code page 1251", code_page(0xC9), "\xc2\xe8\xed\xf2", "Винт"},
    {"code page 1254", code_page(0xCA),
     "\xde"
     "EKER \xc7"
     "AY",
     "ŞEKER ÇAY"},
    {"code page 1253", code_page(0xCB), "\xca\xc1\xd6\xc5\xd3", "ΚΑΦΕΣ"},
    {"code page 861", code_page(0x67), "\x8dORSKUR", "ÞORSKUR"},
    {"an id of a code page of two bytes a letter shows its upper half as the mark", code_page(0x7B),
     "Caf\x82\x93\xfa", "Caf\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", nullptr},
    {"an id of none shows its upper half as the mark", code_page(0xEE), "Caf\x82",
     "Caf\xef\xbf\xbd", nullptr},
    {"no code page declared and none named beside reads as 437", kNoCodePage, "Caf\x82", "Café",
     nullptr},
    {"an undefined byte of 1252 shows as the replacement sign", code_page(0x03),
     "A\x81"
     "B",
     "A\xef\xbf\xbd"
     "B"},
    {"code page 1252 named beside as 1252", kNoCodePage, kCafeTorrado1252, "CAFÉ TORRADO",
     kReadEdited, "ITENS.cpg", "1252"},
    {"code page 1252 named beside as CP1252", kNoCodePage, kCafeTorrado1252, "CAFÉ TORRADO",
     kReadEdited, "ITENS.cpg", "CP1252\r\n"},
    {"code page 1252 named beside as ANSI 1252", kNoCodePage, kCafeTorrado1252, "CAFÉ TORRADO",
     kReadEdited, "ITENS.cpg", "ANSI 1252"},
    {"code page 1252 named beside as windows-1252 in a file of other letter case", kNoCodePage,
     kCafeTorrado1252, "CAFÉ TORRADO", kReadEdited, "itens.CPG", "windows-1252\n"},
    {"code page 850 named beside as OEM 850", kNoCodePage, "P\xc7O", "PÃO", kReadEdited,
     "ITENS.cpg", "OEM 850"},
    {"UTF-8 named beside shows the upper half as the mark", kNoCodePage, "CAF\xc3\x89",
     "CAF\xef\xbf\xbd\xef\xbf\xbd", kReadEdited, "ITENS.cpg", "UTF-8"},
    {"the code page of whichever machine named beside as OEM shows the mark", kNoCodePage,
     "Caf\x82", "Caf\xef\xbf\xbd", nullptr, "ITENS.cpg", "OEM"},
    {"a code page declared in the header wins over one named beside", code_page(0x03),
     kCafeTorrado1252, "CAFÉ TORRADO", kReadEdited, "ITENS.cpg", "866"},
};

std::vector<Variant> every_variant() {
    std::vector<Variant> out = kVariants;
    for (const Described& d : kDescriptions) {
        Variant v{.name = d.name,
                  .layout = d.layout,
                  .record = item_named(d.bytes),
                  .shown = shown_named(d.shown),
                  .read_back = d.read_back};
        if (d.beside) v.beside = std::pair<std::string, std::string>(d.beside, d.beside_says);
        out.push_back(std::move(v));
    }
    return out;
}

std::vector<Variant> read_by_dbfread() {
    std::vector<Variant> out;
    for (const auto& v : every_variant())
        if (v.read_back) out.push_back(v);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Layouts, TableVariant, ::testing::ValuesIn(every_variant()),
                         testing_support::PrintedName());
INSTANTIATE_TEST_SUITE_P(ReadByDbfread, ReadBack, ::testing::ValuesIn(read_by_dbfread()),
                         testing_support::PrintedName());

} // namespace

namespace {

// Letters typed into the description of a table of each code page: what the
// field stores, and how often the bell rang for a letter its code page lacks
// (which stores nothing).
struct TypedLetters {
    const char* name;
    std::uint8_t language_driver;
    std::vector<int> keys;
    std::string stored; // the description's first bytes afterwards
    std::size_t bells;
    // A code-page file beside the table: what ITENS.cpg says.
    const char* beside = nullptr;
    // The description's bytes before the edit.
    std::string description = "Parafuso";
};

std::ostream& operator<<(std::ostream& o, const TypedLetters& c) { return o << c.name; }

class TypedIntoCodePage : public ::testing::TestWithParam<TypedLetters> {};

TEST_P(TypedIntoCodePage, StoresTheTablesByteOrRingsTheBell) {
    const TypedLetters& c = GetParam();
    tools::Layout layout;
    layout.language_driver = c.language_driver;
    tools::TableWriter table(item_fields(), layout);
    table.add(item_named(c.description));
    ProgramRun run;
    const auto path = run.dir() / "ITENS.dbf";
    write_bytes(path, table.bytes());
    if (c.beside) write_bytes(run.dir() / "ITENS.cpg", c.beside);
    for (int k : std::vector{key::Right, key::Enter} + c.keys +
                     std::vector{key::CtrlY, key::Enter, key::Esc})
        run.batch({k});
    auto r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Range field = field_range(table, 1, 1);
    EXPECT_EQ(file_bytes(path).substr(field.first, c.stored.size()), c.stored);
    EXPECT_EQ(run.driver().bells().size(), c.bells);
}

const int kATilde = key::typed_char(U'\u00c3'), kEuro = key::typed_char(U'\u20ac'),
          kZhe = key::typed_char(U'\u0416');
const int kCCedilla = key::of_typed(U'Ç'), kOUmlaut = key::of_typed(U'Ö'),
          kUUmlaut = key::of_typed(U'Ü'), kSCedilla = key::of_typed(U'Ş'),
          kKappa = key::of_typed(U'κ'), kAlphaTonos = key::of_typed(U'ά'),
          kThorn = key::of_typed(U'Þ'), kEth = key::of_typed(U'ð');
constexpr int kEAcute = 0x82, kCapitalEAcute = 0x90; // their keys: the CP437 codes

INSTANTIATE_TEST_SUITE_P(
    CodePages, TypedIntoCodePage,
    ::testing::Values(
        TypedLetters{
            "437 takes e acute and refuses A tilde", 0x00, {'P', kATilde, kEAcute}, "P\x82   ", 1},
        TypedLetters{"850 takes A tilde and e acute and refuses the euro",
                     0x02,
                     {'P', kATilde, kEuro, 'O', kEAcute},
                     "P\xc7O\x82",
                     1},
        TypedLetters{"1252 takes E acute, A tilde and the euro and refuses Cyrillic",
                     0x03,
                     {'C', 'A', 'F', kCapitalEAcute, kZhe, kATilde, kEuro},
                     "CAF\xc9\xc3\x80",
                     1},
        TypedLetters{"866 takes Cyrillic and refuses A tilde",
                     0x65,
                     {kZhe, kATilde, 'a'},
                     "\x86"
                     "a",
                     1},
        TypedLetters{"1254 takes its letters",
                     0xCA,
                     {kCCedilla, 'A', 'Y', ' ', kOUmlaut, kUUmlaut, ' ', kEAcute, kSCedilla},
                     "\xc7"
                     "AY \xd6\xdc \xe9\xde",
                     0},
        TypedLetters{"1253 takes Greek and refuses A tilde",
                     0xCB,
                     {kKappa, kATilde, kAlphaTonos},
                     "\xea\xdc",
                     1},
        TypedLetters{"861 takes thorn and eth",
                     0x67,
                     {kThorn, kEth, 'A'},
                     "\x8d\x8c"
                     "A",
                     0},
        TypedLetters{"an id of a code page of two bytes a letter takes ASCII and refuses the rest",
                     0x7B,
                     {'A', kCCedilla, kEAcute, 'B'},
                     "AB",
                     2},
        TypedLetters{"an id of a code page of two bytes a letter keeps the bytes not typed over",
                     0x7B,
                     {'K', kCCedilla, key::End},
                     "Ka\x82\x93\xfa ",
                     1,
                     nullptr,
                     "Ca\x82\x93\xfa"},
        TypedLetters{"1252 named beside takes A cedilla and A tilde",
                     0x00,
                     {'A', kCCedilla, kATilde, 'O'},
                     "A\xc7\xc3O",
                     0,
                     "ANSI 1252"},
        TypedLetters{"UTF-8 named beside takes ASCII and refuses the rest",
                     0x00,
                     {'A', kCCedilla, kATilde, 'O'},
                     "AO",
                     2,
                     "UTF-8"}),
    testing_support::PrintedName());

} // namespace

namespace {

// A variable-length text (V) as the description, edited: its bytes laid out
// as the format has them (the text, then where it is shorter than the field
// NULs and its length in the last byte, with its bit in the null flags set;
// a text that fills the field takes all of it, the bit cleared), and the
// bit of a field that can also be NULL kept apart from its NULL bit.
struct VarcharEdit {
    const char* name;
    std::uint8_t flags;     // the field's descriptor flags (0x02: it can be NULL)
    std::string before;     // the field's 30 bytes
    char null_flags_before; // varlength bit 0, the NULL bit 1 where it can be NULL
    std::vector<int> keys;  // typed into the opened edit, which they end
    std::string shown;      // the description as the grid first shows it
    std::string after;      // the field's bytes afterwards
    char null_flags_after;
};

std::ostream& operator<<(std::ostream& o, const VarcharEdit& c) { return o << c.name; }

std::string varchar(const std::string& text) {
    return text + std::string(29 - text.size(), '\0') + static_cast<char>(text.size());
}

const std::string kThirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";

class VarcharEdited : public ::testing::TestWithParam<VarcharEdit> {};

TEST_P(VarcharEdited, IsLaidOutWithItsLengthAndItsBit) {
    const VarcharEdit& c = GetParam();
    tools::Layout layout;
    layout.version = 0x32;
    layout.language_driver = 0x03;
    layout.after_terminator = 263;
    auto fields = item_fields();
    fields[1] = {"DESCRICAO", 'V', 30, 0, c.flags};
    fields.push_back({"_NullFlags", '0', 1, 0, 0x05});
    tools::TableWriter table(fields, layout);
    table.add({42LL, c.before, 1234.5, 12LL, tools::Ymd{2024, 3, 9},
               std::string(1, c.null_flags_before)});
    ProgramRun run;
    const auto path = run.dir() / "ITENS.dbf";
    const std::string before = table.bytes();
    write_bytes(path, before);
    for (int k : std::vector{key::Right, key::Enter} + c.keys + std::vector{key::Esc})
        run.batch({k});
    auto r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_FALSE(r.waits.empty());
    EXPECT_EQ(row_text(r.waits.front(), kFirstRecordRow), shown_named(c.shown));
    const std::string after = file_bytes(path);
    const Range field = field_range(table, 1, 1);
    EXPECT_EQ(after.substr(field.first, 30), c.after);
    const std::size_t flags_at = table.record_offset(1) + table.field_offset(5);
    EXPECT_EQ(after[flags_at], c.null_flags_after);
    for (std::size_t at : differing(before, after))
        EXPECT_TRUE((at >= field.first && at < field.end) || at == flags_at)
            << "byte " << at << " changed";
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, VarcharEdited,
    ::testing::Values(VarcharEdit{"shorter than before", 0, varchar("CAF\xc9 TORRADO"), '\x01',
                                  typed("Novo") + std::vector{key::CtrlY, key::Enter},
                                  "CAFÉ TORRADO", varchar("Novo"), '\x01'},
                      VarcharEdit{"longer than before", 0, varchar("CAF\xc9"), '\x01',
                                  typed("CAFE TORRADO") + std::vector{key::Enter}, "CAFÉ",
                                  varchar("CAFE TORRADO"), '\x01'},
                      VarcharEdit{"as long as the field", 0, varchar("CAF\xc9"), '\x01',
                                  typed(kThirty), "CAFÉ", kThirty, '\x00'},
                      VarcharEdit{"from the field's whole length to fewer", 0, kThirty, '\x00',
                                  typed("Novo") + std::vector{key::CtrlY, key::Enter},
                                  kThirty.substr(0, 20), varchar("Novo"), '\x01'},
                      VarcharEdit{"unchanged, with blanks of its own at its end",
                                  0,
                                  varchar("AB  "),
                                  '\x01',
                                  {key::Enter},
                                  "AB",
                                  varchar("AB  "),
                                  '\x01'},
                      VarcharEdit{"padded with blanks and a length beyond the field", 0,
                                  "CAF\xc9" + std::string(26, ' '), '\x01',
                                  typed("Novo") + std::vector{key::CtrlY, key::Enter}, "CAFÉ",
                                  varchar("Novo"), '\x01'},
                      VarcharEdit{"that can be NULL and is", 0x02, std::string(30, ' '), '\x02',
                                  typed("Novo") + std::vector{key::CtrlY, key::Enter}, "",
                                  varchar("Novo"), '\x01'},
                      VarcharEdit{"that can be NULL and is not", 0x02, varchar("CAF\xc9"), '\x01',
                                  typed("CAFE TORRADO") + std::vector{key::Enter}, "CAFÉ",
                                  varchar("CAFE TORRADO"), '\x01'}),
    testing_support::PrintedName());

} // namespace
