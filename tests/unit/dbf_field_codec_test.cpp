// Field bytes to values and values to field bytes, for each field type: what
// a read gives for the bytes other writers leave (blanks, NULs, signs,
// garbage), and exactly which bytes a write stores or why it refuses.
#include "dbf/field_codec.hpp"
#include "text/dates.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using rt::Value;
using rt::dbf::EncodeFailure;
using rt::dbf::FieldDesc;

// Builds the descriptor alone. The offset is 1 because byte 0 of a DBF record is the deletion
// mark, but the tests hand over a field's own bytes, not a whole record.
FieldDesc field(char type, int width, int decimals = 0) {
    FieldDesc f;
    f.name = "F";
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    f.offset = 1;
    return f;
}

// The span's length is the string's, not the field's width, so each case has to spell out all its
// bytes. Bytes with a NUL inside need the string constructor that takes a length, since a plain
// literal would end at the first NUL.
Value decode(const FieldDesc& f, const std::string& bytes) {
    return rt::dbf::decode_field(
        f, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()));
}

// Gives the low n bytes of v, lowest first, whatever the byte order of the host: le(123456, 4) is
// 40 E2 01 00 in hex. n may be at most 8, as a shift by 64 bits is undefined.
std::string le(std::uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

struct NumberRead {
    FieldDesc f;
    std::string bytes;
    double value;
};

TEST(FieldRead, NumbersCarryTheFieldsWidthAndDecimals) {
    // NULs before the digits count as blanks, and a sign may stand apart from its number, so "- 12
    // " is -12. A letter or a blank between digits spoils the whole field: "12a  " and "1 2  "
    // give 0, not the 12 or 1 they begin with. Digits without a point are whole units even in a
    // field with decimals, so "   12    " in N 9,2 is 12 and not 0.12.
    const NumberRead cases[] = {
        {field('N', 5), "  123", 123},
        {field('N', 5), "     ", 0},
        {field('N', 5), " -12 ", -12},
        {field('N', 5), "- 12 ", -12},
        {field('N', 5), "+  7 ", 7},
        {field('N', 5), std::string("\0\0\0 7", 5), 7},
        {field('N', 5), "12a  ", 0},
        {field('N', 5), "1 2  ", 0},
        {field('N', 5), "*****", 0},
        {field('N', 5), "  -  ", 0},
        {field('N', 5), "0012 ", 12},
        {field('N', 9, 2), "    12.50", 12.5},
        {field('N', 9, 2), "         ", 0},
        {field('N', 9, 2), "      .50", 0.5},
        {field('N', 9, 2), "  -1234.5", -1234.5},
        {field('N', 9, 2), "   12    ", 12},
        {field('F', 9, 2), "     3.25", 3.25},
        {field('N', 20), "12345678901234567890", 12345678901234567890.0},
        {field('N', 19), "9223372036854775807", 9223372036854775807.0},
    };
    for (const auto& c : cases) {
        Value v = decode(c.f, c.bytes);
        ASSERT_TRUE(v.is_number()) << "[" << c.bytes << "]";
        EXPECT_DOUBLE_EQ(v.number().as_double(), c.value) << "[" << c.bytes << "]";
        // This holds for the garbage rows too: what cannot be read becomes an exact zero that
        // still has the field's width and decimals.
        EXPECT_TRUE(v.number().is_exact()) << "[" << c.bytes << "]";
        EXPECT_EQ(v.number().width(), c.f.width) << "[" << c.bytes << "]";
        EXPECT_EQ(v.number().decimals(), c.f.decimals) << "[" << c.bytes << "]";
    }
    // The comparison as doubles above cannot vouch for the last digits, because
    // 9223372036854775807 rounds to 2 to the 63rd as a double. Only the integer shows that none
    // was lost.
    EXPECT_EQ(decode(field('N', 19), "9223372036854775807").number().as_integer(),
              std::numeric_limits<std::int64_t>::max());
}

TEST(FieldRead, TextIsTheBytesAsTheyAreAtFullWidth) {
    // Trailing blanks, NULs and control bytes all stay. In a new case, mind that a hex escape
    // swallows every hex digit after it, so a letter from a to f behind \x82 needs a split
    // literal.
    EXPECT_EQ(decode(field('C', 8), "Caf\x82    ").string(), "Caf\x82    ");
    EXPECT_EQ(decode(field('C', 3), std::string("a\0\x1b", 3)).string(), std::string("a\0\x1b", 3));
    EXPECT_EQ(decode(field('C', 4), "    ").string(), "    ");
}

TEST(FieldRead, DatesFromYearMonthDay) {
    EXPECT_EQ(decode(field('D', 8), "20240229").date(), rt::date_of(2024, 2, 29));
    EXPECT_EQ(decode(field('D', 8), "19991231").date(), rt::date_of(1999, 12, 31));
    // An impossible date reads as the blank date, not as an error or a neighbouring day: 2023 has
    // no 29 February and there is no month 13. Blanks in place of leading zeros, as in "2024 3 1",
    // are not accepted either.
    for (const char* blank :
         {"        ", "00000000", "20230229", "20241301", "2024 3 1", "abcdefgh"})
        EXPECT_TRUE(decode(field('D', 8), blank).date().is_blank()) << blank;
}

TEST(FieldRead, LogicalsAreTrueForTAndY) {
    for (char c : {'T', 't', 'Y', 'y'})
        EXPECT_TRUE(decode(field('L', 1), std::string(1, c)).logical()) << c;
    // Every other byte tried here is false, the blank, the question mark and the NUL included. The
    // string is built from a count and a character so that the NUL is really one byte long.
    for (char c : {'F', 'f', 'N', 'n', ' ', '?', '\0'})
        EXPECT_FALSE(decode(field('L', 1), std::string(1, c)).logical()) << c;
}

TEST(FieldRead, OtherTypesReadAsTextOrNumber) {
    EXPECT_EQ(decode(field('M', 10), "         7").string(), ""); // no memo file is opened
    // The four bytes are a signed number, so all bits set is -1 and not 4294967295.
    EXPECT_EQ(decode(field('I', 4), le(0xFFFFFFFF, 4)).number().as_integer(), -1);
    EXPECT_EQ(decode(field('I', 4), le(123456, 4)).number().as_integer(), 123456);
    // Currency is a 64-bit count of ten-thousandths: 1234567 units are 123.4567.
    EXPECT_DOUBLE_EQ(decode(field('Y', 8), le(1234567, 8)).number().as_double(), 123.4567);
    double d = 2.5;
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    EXPECT_DOUBLE_EQ(decode(field('O', 8), le(bits, 8)).number().as_double(), 2.5);
    // The day number fills the first four bytes and the time the last four. A day far out of
    // range, as in the check after this one, gives the blank date.
    EXPECT_EQ(decode(field('T', 8),
                     le(static_cast<std::uint32_t>(rt::date_of(2024, 3, 1).julian), 4) + le(0, 4))
                  .date(),
              rt::date_of(2024, 3, 1));
    EXPECT_TRUE(decode(field('T', 8), le(0x7FFFFFFF, 8)).date().is_blank());
    EXPECT_EQ(decode(field('V', 4), "ab  ").string(), "ab  ");
}

// The default failure is Type, so a row refused for the value's type ends at the empty bytes, and
// only a number that does not fit names Width. Empty bytes can stand for a refusal because an
// accepted field fills its width, which is at least one.
struct Write {
    FieldDesc f;
    Value v;
    std::string bytes; // empty: refused with `failure`
    EncodeFailure failure = EncodeFailure::Type;
};

Value num(std::int64_t i) { return Value::of(i); }
Value real(double d) { return Value(rt::Number::real(d, 10, 3)); }

TEST(FieldWrite, StoresEachTypeAsTheFormatLaysItOut) {
    const double inf = std::numeric_limits<double>::infinity();
    // Halves round away from zero by the decimal digits, not by the binary value: 2.675 lies just
    // below the half as a double and is still stored as 2.68. The width is checked after rounding,
    // so 999999.995 becomes 1000000.00, ten characters for nine places, and is refused. A minus
    // sign takes a place too, which is why -9999 fits N 5 and -10000 does not. Where only the
    // leading zero is too much it goes: 0.5 in N 3,2 is ".50". Infinity and NaN are numbers, so
    // they fail by Width and not by Type.
    const Write cases[] = {
        // text: cut or padded with blanks
        {field('C', 5), Value("abc"), "abc  "},
        {field('C', 5), Value("abcdefg"), "abcde"},
        {field('C', 5), Value(""), "     "},
        {field('C', 5), Value("A\x87\x83o"), "A\x87\x83o "},
        // numbers: right-aligned in exactly the width, the field's decimals, rounded
        {field('N', 5), num(7), "    7"},
        {field('N', 5), num(-12), "  -12"},
        {field('N', 5), num(99999), "99999"},
        {field('N', 5), num(-9999), "-9999"},
        {field('N', 5), num(100000), "", EncodeFailure::Width},
        {field('N', 5), num(-10000), "", EncodeFailure::Width},
        {field('N', 5), real(12.5), "   13"},
        {field('N', 5), real(-12.5), "  -13"},
        {field('N', 9, 2), real(12.345), "    12.35"},
        {field('N', 9, 2), real(2.675), "     2.68"},
        {field('N', 9, 2), real(-0.004), "     0.00"},
        {field('N', 9, 2), num(5), "     5.00"},
        {field('N', 9, 2), real(999999.99), "999999.99"},
        {field('N', 9, 2), real(999999.995), "", EncodeFailure::Width},
        {field('N', 9, 2), real(1234567.891), "", EncodeFailure::Width},
        {field('N', 3, 2), real(0.5), ".50"},
        {field('N', 5), Value(rt::Number::real(inf)), "", EncodeFailure::Width},
        {field('N', 5), Value(rt::Number::real(std::nan(""))), "", EncodeFailure::Width},
        // dates as eight digits, the blank date as blanks
        {field('D', 8), Value(rt::date_of(2024, 3, 1)), "20240301"},
        {field('D', 8), Value(rt::Date{}), "        "},
        // logicals
        {field('L', 1), Value(true), "T"},
        {field('L', 1), Value(false), "F"},
        // binary numbers
        {field('I', 4), num(-2), le(0xFFFFFFFE, 4)},
        {field('I', 4), num(3000000000LL), "", EncodeFailure::Width},
        {field('Y', 8), real(1.5), le(15000, 8)},
        // a value of another type is refused
        {field('C', 5), num(1), ""},
        {field('N', 5), Value("12"), ""},
        {field('N', 5), Value(true), ""},
        {field('D', 8), Value("20240301"), ""},
        {field('L', 1), Value("T"), ""},
        {field('C', 5), Value(), ""},
        {field('M', 10), Value("text"), ""},
    };
    for (const auto& c : cases) {
        auto r = rt::dbf::encode_field(c.f, c.v);
        if (c.bytes.empty()) {
            // The streamed text is evaluated only when the assertion fails, and then r does hold a
            // string, so this get does not throw.
            ASSERT_TRUE(std::holds_alternative<EncodeFailure>(r))
                << c.f.type << " [" << std::get<std::string>(r) << "]";
            EXPECT_EQ(std::get<EncodeFailure>(r), c.failure) << c.f.type << c.f.width;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(r))
                << c.f.type << " wanted [" << c.bytes << "]";
            EXPECT_EQ(std::get<std::string>(r), c.bytes);
        }
    }
}

TEST(FieldWrite, WhatIsWrittenReadsBackAsTheValue) {
    const FieldDesc price = field('N', 9, 2);
    // Each value has at most two decimals, so no rounding hides a difference, and 123456.78 takes
    // up all nine places.
    for (double d : {0.0, 0.01, 1.1, 19.99, -7.25, 123456.78}) {
        auto bytes = std::get<std::string>(rt::dbf::encode_field(price, real(d)));
        EXPECT_DOUBLE_EQ(decode(price, bytes).number().as_double(), d) << bytes;
    }
    const FieldDesc date = field('D', 8);
    rt::Date d = rt::date_of(1987, 6, 30);
    EXPECT_EQ(decode(date, std::get<std::string>(rt::dbf::encode_field(date, Value(d)))).date(), d);
}

TEST(FieldWrite, ANegativeZeroReadBackIsStoredWithoutItsSign) {
    const FieldDesc price = field('N', 9, 2);
    // The sign may come from the bytes or be left over from rounding: -0.001 has more decimals
    // than the field and becomes zero only when it is written. Either way the stored text is a
    // plain 0.00.
    for (const char* bytes : {"    -0.00", "     -.00", "-       0", "   -0.001"}) {
        auto r = rt::dbf::encode_field(price, decode(price, bytes));
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << bytes;
        EXPECT_EQ(std::get<std::string>(r), "     0.00") << bytes;
    }
}

// A float field (F) or a double (B) whose descriptor declares fewer decimals
// than its writer gave the value: the value carries them, and a float field
// is written with them, so that neither a read nor a write rounds it away.
struct HeldDecimals {
    FieldDesc f;
    std::string bytes;
    double value;
    // What the value must report, which can be more than the descriptor in f declares.
    int decimals;
};

std::string double_bytes(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return le(bits, 8);
}

TEST(FieldRead, FloatsAndDoublesCarryTheDecimalsTheirValueHas) {
    // The result is the larger of the declared decimals and those the value has. In a float field
    // the digits written after the point count, so "12.50" has two, trailing zero included. A
    // double has no written digits and gets as many as its value needs: 12.5 has one and 0.125 has
    // three.
    const HeldDecimals cases[] = {
        {field('F', 9), "    12.50", 12.5, 2},
        {field('F', 9), "       13", 13, 0},
        {field('F', 9, 3), "    12.50", 12.5, 3},
        {field('N', 9), "    12.50", 12.5, 0}, // a numeric field has the declared ones
        {field('B', 8), double_bytes(12.5), 12.5, 1},
        {field('B', 8), double_bytes(13), 13, 0},
        {field('B', 8), double_bytes(0.125), 0.125, 3},
        {field('B', 8, 2), double_bytes(12.5), 12.5, 2},
        {field('O', 8), double_bytes(-3.75), -3.75, 2},
    };
    for (const auto& c : cases) {
        const Value v = decode(c.f, c.bytes);
        EXPECT_DOUBLE_EQ(v.number().as_double(), c.value) << c.f.type << c.value;
        EXPECT_EQ(v.number().decimals(), c.decimals) << c.f.type << c.value;
    }
}

TEST(FieldWrite, AFloatFieldKeepsTheDecimalsItsValueCarries) {
    const FieldDesc f90 = field('F', 9), f50 = field('F', 5);
    // The value is units divided by ten to the power of scale, while decimals is only what it
    // carries for display: exact(35, 1, 2) is 3.5 carrying two decimals, stored as 3.50.
    const auto exact = [](rt::Int128 units, int scale, int decimals) {
        return Value(rt::Number::exact(units, scale, 9, decimals));
    };
    // The carried decimals are tried first, then those the value needs. 12.5 carrying three would
    // be 12.500, six characters for five places, so 12.5 is stored. 123.45 needs six places
    // whatever it carries and is refused, since cutting a digit would change the value. The double
    // sum 0.1 + 0.2 is 0.30000000000000004, which does not fit nine places, and it is refused
    // instead of being shortened to 0.3.
    const Write cases[] = {
        {f90, decode(f90, "    12.50"), "    12.50"}, // read and written back: unchanged
        {f90, exact(35, 1, 2), "     3.50"},          // typed in an edit of two decimals
        {f90, exact(13, 0, 2), "    13.00"},
        {f50, exact(125, 1, 3), " 12.5"}, // the carried decimals do not fit; the held ones do
        {f50, exact(12345, 2, 2), "", EncodeFailure::Width}, // never rounded to fit
        {field('F', 9, 2), num(5), "     5.00"},
        {f90, Value(rt::Number::real(0.1 + 0.2, 20, 0)), "", EncodeFailure::Width},
        {field('F', 20), Value(rt::Number::real(2.5, 20, 0)), "                 2.5"},
    };
    for (const auto& c : cases) {
        auto r = rt::dbf::encode_field(c.f, c.v);
        if (c.bytes.empty()) {
            ASSERT_TRUE(std::holds_alternative<EncodeFailure>(r)) << std::get<std::string>(r);
            EXPECT_EQ(std::get<EncodeFailure>(r), c.failure);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(r)) << "wanted [" << c.bytes << "]";
            EXPECT_EQ(std::get<std::string>(r), c.bytes);
        }
    }
}

// A variable-length field: read as the bytes its length counts where its
// bit says it is shorter than its width, padded with blanks; written as the
// text without its trailing blanks, its length in the last byte when it is
// shorter, all of it when it is not.
TEST(FieldRead, AVariableLengthFieldHoldsTheBytesItsLengthCounts) {
    const FieldDesc v = field('V', 6);
    const auto read = [&](const std::string& bytes, bool shorter) {
        return rt::dbf::decode_field(
                   v, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                   shorter)
            .string();
    };
    EXPECT_EQ(read(std::string("ab\0\0\0\x02", 6), true), "ab    ");
    EXPECT_EQ(read("abcdef", false), "abcdef");
    // The same six bytes as in the first check, but without the bit all of them are text, and the
    // 2 at the end is no length.
    EXPECT_EQ(read(std::string("ab\0\0\0\x02", 6), false), std::string("ab\0\0\0\x02", 6));
    // The last byte is a blank, code 32, more than the five bytes before it. The length is held to
    // five, which gives "abcd " and one blank of padding.
    EXPECT_EQ(read("abcd  ", true), "abcd  ") << "a length of 32 counts all but the last byte";
    EXPECT_EQ(read(std::string("ab\0\0\0\0", 6), true), "      ");
}

TEST(FieldWrite, AVariableLengthFieldGetsItsLengthWhereItIsShorter) {
    const FieldDesc v = field('V', 6);
    struct Laid {
        Value value;
        std::string bytes;
        bool shorter;
    };
    // Trailing blanks go before the length is taken, so "ab" and "ab    " are stored alike, and
    // "abcde " leaves just enough room for its length of 5 in the last byte. Text that fills the
    // field has no room for a length, so the flag is false; longer text is cut to the width first.
    for (const Laid& c :
         {Laid{Value("ab"), std::string("ab\0\0\0\x02", 6), true},
          Laid{Value("ab    "), std::string("ab\0\0\0\x02", 6), true},
          Laid{Value("abcdef"), "abcdef", false}, Laid{Value("abcdefgh"), "abcdef", false},
          Laid{Value("abcde "), std::string("abcde\x05", 6), true},
          Laid{Value(""), std::string("\0\0\0\0\0\0", 6), true}}) {
        auto r = rt::dbf::encode_varlength(v, c.value, {}, false);
        ASSERT_TRUE(std::holds_alternative<rt::dbf::VarlengthBytes>(r)) << c.value.string();
        EXPECT_EQ(std::get<rt::dbf::VarlengthBytes>(r).bytes, c.bytes) << c.value.string();
        EXPECT_EQ(std::get<rt::dbf::VarlengthBytes>(r).shorter, c.shorter) << c.value.string();
    }
    EXPECT_TRUE(
        std::holds_alternative<EncodeFailure>(rt::dbf::encode_varlength(v, num(1), {}, false)));
    // The binary one is laid out alike.
    auto q = rt::dbf::encode_varlength(field('Q', 4), Value(std::string("\x01\x02", 2)), {}, false);
    ASSERT_TRUE(std::holds_alternative<rt::dbf::VarlengthBytes>(q));
    // Two bytes of data, a NUL as filler, and the length 2 in the fourth and last byte.
    EXPECT_EQ(std::get<rt::dbf::VarlengthBytes>(q).bytes, std::string("\x01\x02\0\x02", 4));
    EXPECT_TRUE(std::get<rt::dbf::VarlengthBytes>(q).shorter);
}

TEST(FieldWrite, TheBlankRecordReadsAsBlanksOfEachType) {
    for (const auto& f :
         {field('N', 5), field('N', 9, 2), field('C', 4), field('D', 8), field('L', 1),
          field('I', 4), field('Y', 8), field('T', 8), field('O', 8)}) {
        Value v = decode(f, rt::dbf::blank_bytes(f));
        switch (f.type) {
        case 'C': EXPECT_EQ(v.string(), "    "); break;
        case 'D':
        case 'T': EXPECT_TRUE(v.date().is_blank()); break;
        case 'L': EXPECT_FALSE(v.logical()); break;
        // Covers the text numbers and the binary ones alike: N, I, Y and O.
        default: EXPECT_TRUE(v.number().is_zero()) << f.type;
        }
    }
}

} // namespace

// A value read from one numeric field and written into another: exact to
// the last digit at every width up to 20, rounded half away from zero only
// where the field has fewer decimals than the value.
struct Carry {
    FieldDesc from;
    std::string bytes;
    FieldDesc to;
    std::string stored; // empty: too wide
};

TEST(FieldWrite, WideNumbersKeepEveryDigitAndRoundOnlyForTheFieldsDecimals) {
    // Most of these values have more digits than a double can hold, so a detour through one would
    // show. 9007199254740993.5 lies above 2 to the 53rd, where doubles no longer hold halves, and
    // must round to ...994. Rounding happens once, from the full value: -0.0049 goes to 0.00,
    // while a stop at three decimals would make it -0.005 and then -0.01. Rounding can also add a
    // digit: 9999999999999999999.5 becomes a 20-digit number and no longer fits N 19.
    const Carry cases[] = {
        {field('N', 20), "99999999999999999999", field('N', 20), "99999999999999999999"},
        {field('N', 20), "-9999999999999999999", field('N', 20), "-9999999999999999999"},
        {field('N', 20), "  123456789012345678", field('N', 18), "123456789012345678"},
        {field('N', 20, 2), "99999999999999999.99", field('N', 20, 2), "99999999999999999.99"},
        {field('N', 20, 4), "123456789012345.6789", field('N', 20, 4), "123456789012345.6789"},
        {field('N', 20, 3), "1234567890123456.785", field('N', 20, 2), " 1234567890123456.79"},
        {field('N', 21, 3), "-1234567890123456.785", field('N', 20, 2), "-1234567890123456.79"},
        {field('N', 20, 3), "1234567890123456.784", field('N', 20, 2), " 1234567890123456.78"},
        {field('N', 21, 1), "9999999999999999999.5", field('N', 19), ""},
        {field('N', 20, 2), "  9007199254740993.5", field('N', 16), "9007199254740994"},
        {field('N', 15, 2), "         -0.005", field('N', 15, 2), "          -0.01"},
        {field('N', 20, 4), "             -0.0049", field('N', 15, 2), "           0.00"},
    };
    for (const auto& c : cases) {
        auto r = rt::dbf::encode_field(c.to, decode(c.from, c.bytes));
        if (c.stored.empty()) {
            ASSERT_TRUE(std::holds_alternative<EncodeFailure>(r)) << c.bytes;
            EXPECT_EQ(std::get<EncodeFailure>(r), EncodeFailure::Width) << c.bytes;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.bytes;
            EXPECT_EQ(std::get<std::string>(r), c.stored) << c.bytes;
        }
    }
}

TEST(FieldWrite, CurrencyIsExactToTheLastOfItsSixtyFourBits) {
    const FieldDesc y = field('Y', 8);
    // The largest and the smallest signed 64-bit numbers, and a single unit of 0.0001. The
    // smallest has no positive counterpart in 64 bits, so dropping its sign at that size would
    // overflow.
    for (std::uint64_t units :
         {std::uint64_t{0x7FFFFFFFFFFFFFFF}, std::uint64_t{0x8000000000000000}, std::uint64_t{1}}) {
        auto r = rt::dbf::encode_field(y, decode(y, le(units, 8)));
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << units;
        EXPECT_EQ(std::get<std::string>(r), le(units, 8));
    }
    // The largest amount needs 15 digits, the point and 4 decimals, exactly the 20 places of the
    // field. Comparing the whole variant makes a refusal a failed check instead of a thrown
    // exception.
    EXPECT_EQ(rt::dbf::encode_field(field('N', 20, 4), decode(y, le(0x7FFFFFFFFFFFFFFF, 8))),
              (std::variant<std::string, EncodeFailure>(std::string("922337203685477.5807"))));
}
