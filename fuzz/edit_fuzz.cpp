// The edit path: the whole program, headless with the alert box off, on an
// item table whose five fields have any types and widths and whose records
// hold any bytes, driven by any keys. Whatever is typed, the file keeps its
// size, its header, every deletion flag, the hidden record and the field
// the grid does not show; a numeric, date or logical field that changed
// holds a value of its type, in its width; and the run ends with exit code
// 0 or 1 without taking the internal-fault path (headless_run.hpp).
//
// Input: two bytes per shown field (the type in the low two bits of the
// first, C, N, D or L; the width from the second; a number's decimals from
// the rest of the first), then the bytes of a record (after its deletion
// flag), then the keys, one per byte: a byte below 0x20 is one of the keys
// of the table below, 0x7F is Backspace, any other byte is typed as the
// character it is in code page 437.
#include "headless_run.hpp"
#include "item_table.hpp"
#include "table_writer.hpp"
#include "term/keys.hpp"
#include "text/dates.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace key = rt::key;

void fail(const char* what) {
    std::fprintf(stderr, "fails: %s\n", what);
    std::abort();
}

constexpr int kControlKeys[32] = {
    key::Enter,    key::Esc,           key::Up,    key::Down,     key::Left,     key::Right,
    key::Home,     key::End,           key::PgUp,  key::PgDn,     key::CtrlLeft, key::CtrlRight,
    key::CtrlHome, key::CtrlEnd,       key::Del,   key::Ins,      key::CtrlT,    key::CtrlY,
    key::CtrlU,    key::CtrlBackspace, key::Tab,   key::ShiftTab, key::CtrlW,    key::CtrlPgUp,
    key::CtrlPgDn, key::CtrlC,         key::Enter, key::Enter,    key::Right,    key::Left,
    key::End,      key::Untypeable,
};

constexpr std::size_t kMaxKeys = 64;

// The layout the input describes: the program's five fields with the types
// and widths given, and a sixth the grid does not show.
std::vector<tools::FieldSpec> fields_of(const std::uint8_t* data, std::size_t size) {
    std::vector<tools::FieldSpec> fields = tools::item_fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::uint8_t a = 2 * i < size ? data[2 * i] : 0;
        const std::uint8_t b = 2 * i + 1 < size ? data[2 * i + 1] : 0;
        tools::FieldSpec& f = fields[i];
        f.type = "CNDL"[a & 3];
        f.decimals = 0;
        switch (f.type) {
        case 'C': f.width = 1 + b % 100; break;
        case 'N':
            f.width = 1 + b % 20;
            if (f.width >= 3) f.decimals = (a >> 2) % (f.width - 1);
            break;
        case 'D': f.width = 8; break;
        default: f.width = 1; break;
        }
    }
    fields.push_back({"EXTRA", 'C', 3, 0});
    return fields;
}

bool all_of(const std::string& s, char c) {
    return std::all_of(s.begin(), s.end(), [c](char x) { return x == c; });
}
bool digit(char c) { return c >= '0' && c <= '9'; }

// A number as a field of that width and decimals holds it: blanks, an
// optional sign, the whole digits, the point and exactly its decimals.
bool valid_number(const std::string& s, int decimals) {
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (s[i] == '-') ++i;
    const std::size_t whole_from = i;
    while (i < s.size() && digit(s[i])) ++i;
    const std::size_t whole = i - whole_from;
    if (decimals == 0) return i == s.size() && whole > 0;
    if (i >= s.size() || s[i] != '.') return false;
    ++i;
    const std::size_t frac_from = i;
    while (i < s.size() && digit(s[i])) ++i;
    return i == s.size() && i - frac_from == static_cast<std::size_t>(decimals);
}

bool valid_date(const std::string& s) {
    if (all_of(s, ' ')) return true; // the empty date
    if (!std::all_of(s.begin(), s.end(), digit)) return false;
    return rt::valid_date(std::stoi(s.substr(0, 4)), std::stoi(s.substr(4, 2)),
                          std::stoi(s.substr(6, 2)));
}

bool valid_value(const tools::FieldSpec& f, const std::string& s) {
    switch (f.type) {
    case 'N': return valid_number(s, f.decimals);
    case 'D': return valid_date(s);
    case 'L': return s == "T" || s == "F";
    default: return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<tools::FieldSpec> fields = fields_of(data, size);
    const tools::TableWriter layout(fields);
    std::size_t at = std::min<std::size_t>(2 * 5, size);

    // Three records of the same bytes: the first and last visible (the grid
    // opens on the last), the middle one deleted.
    const std::size_t body_length = layout.record_length() - 1;
    std::string body(reinterpret_cast<const char*>(data + at), std::min(body_length, size - at));
    body.resize(body_length, ' ');
    at += std::min(body_length, size - at);
    const std::string before = layout.header(3) + " " + body + "*" + body + " " + body + "\x1a";
    rt::HeadlessDriver driver;
    for (std::size_t n = 0; at < size && n < kMaxKeys; ++at, ++n) {
        const std::uint8_t b = data[at];
        driver.type({b < 0x20    ? kControlKeys[b]
                     : b == 0x7F ? key::Backspace
                                 : static_cast<int>(b)});
    }
    driver.keys({key::Esc, key::Esc});
    fuzz::run_program(before, driver);

    std::ifstream in(fuzz::work_dir() / "ITENS.dbf", std::ios::binary);
    const std::string after{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (after.size() != before.size()) fail("the file keeps its size");
    const std::size_t header = layout.header_length();
    if (after.compare(0, header, before, 0, header) != 0) fail("the header is not written");
    if (after.back() != before.back()) fail("the end marker stays");
    for (std::uint64_t recno = 1; recno <= 3; ++recno) {
        const std::size_t record = layout.record_offset(recno);
        if (after[record] != before[record]) fail("the deletion flags stay");
        if (recno == 2 &&
            after.compare(record, body_length + 1, before, record, body_length + 1) != 0)
            fail("a deleted record is never written");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const tools::FieldSpec& f = fields[i];
            const std::size_t pos = layout.field_position(recno, i);
            const std::string was = before.substr(pos, static_cast<std::size_t>(f.width));
            const std::string now = after.substr(pos, static_cast<std::size_t>(f.width));
            if (now == was) continue;
            if (f.name == "EXTRA") fail("a field the grid does not show is never written");
            if (!valid_value(f, now)) {
                std::fprintf(stderr, "field %s %c(%d,%d) now \"%s\"\n", f.name.c_str(), f.type,
                             f.width, f.decimals, now.c_str());
                fail("a changed field holds a value of its type");
            }
        }
    }
    return 0;
}
