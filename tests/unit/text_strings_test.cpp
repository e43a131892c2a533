// Padding, trimming, and numbers as text (STR, HB_NTOS).
#include "text/strings.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using rt::Number;

// Needs a text with at least one non-blank character; otherwise the search gives npos instead of a
// count.
std::size_t leading_blanks(const std::string& s) { return s.find_first_not_of(' '); }
// Counts what follows the last non-blank: for "ab  " that is 4 - 1 - 1 = 2.
std::size_t trailing_blanks(const std::string& s) { return s.size() - 1 - s.find_last_not_of(' '); }

TEST(Padc, CentresWithTheOddBlankOnTheRight) {
    struct Case {
        std::size_t length;
        std::size_t before, after;
    };
    // The blanks before the text are half the free space, rounded down: 80 - 53 leaves 27, so 13
    // go before and 14 after.
    const Case cases[] = {{53, 13, 14}, {28, 26, 26}, {79, 0, 1}, {1, 39, 40}};
    for (const auto& c : cases) {
        std::string text(c.length, 'a');
        std::string out = rt::PADC(text, 80);
        // A wrong size ends the test here, before the blanks are counted.
        ASSERT_EQ(out.size(), 80u);
        EXPECT_EQ(leading_blanks(out), c.before) << c.length;
        EXPECT_EQ(trailing_blanks(out), c.after) << c.length;
    }
}

TEST(Padc, LongerTextIsCutOnTheRight) {
    std::string text;
    for (int i = 0; i < 90; ++i) text += static_cast<char>('0' + i % 10);
    EXPECT_EQ(rt::PADC(text, 80), text.substr(0, 80));
    EXPECT_EQ(rt::PADC("", 80), std::string(80, ' '));
    EXPECT_EQ(rt::PADC("abc", 0), "");
    // A negative length counts as zero and must not turn into a huge unsigned size.
    EXPECT_EQ(rt::PADC("abc", -3), "");
    EXPECT_EQ(rt::PADC("ab", 6, '*'), "**ab**");
}

TEST(Pad, Left) {
    EXPECT_EQ(rt::PADL("ab", 5), "   ab");
    // Padding goes on the left, but a text that is too long still keeps its left end: "abc", not
    // "def".
    EXPECT_EQ(rt::PADL("abcdef", 3), "abc");
    EXPECT_EQ(rt::PADL("7", 3, '0'), "007");
}

TEST(Replicate, RepeatsOrGivesNothing) {
    EXPECT_EQ(rt::REPLICATE(" ", 80), std::string(80, ' '));
    EXPECT_EQ(rt::REPLICATE("ab", 3), "ababab");
    EXPECT_EQ(rt::REPLICATE("x", 0), "");
    EXPECT_EQ(rt::REPLICATE("x", -1), "");
}

TEST(Text, CaseAndTrimming) {
    // Only ASCII letters have a case; CP437 accented letters stay.
    EXPECT_EQ(rt::UPPER("f_vor \x87\xA4"), "F_VOR \x87\xA4");
    EXPECT_EQ(rt::ALLTRIM("  a b  "), "a b");
    // A text of blanks only has no character to stop the trimming and comes out empty.
    EXPECT_EQ(rt::ALLTRIM("    "), "");
}

TEST(HbNtos, ShortestTextWithTheNumbersOwnDecimals) {
    struct Case {
        Number n;
        const char* text;
    };
    // The number's own width adds no blanks here, so -42 with width 5 stays "-42". Halves round
    // away from zero, 2.5 to 3 and -2.5 to -3. The double nearest 2.675 lies just below it, yet
    // the text must be "2.68". A value that rounds to zero loses its minus sign. The smallest
    // 64-bit integer has no positive counterpart, so it cannot simply be negated first.
    const Case cases[] = {
        {Number::integer(0), "0"},
        {Number::integer(4), "4"},
        {Number::integer(-42, 5), "-42"},
        {Number::integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Number::integer(123456789012345, 15), "123456789012345"},
        {Number::real(12.5, 9, 2), "12.50"},
        {Number::real(3.0, 0, 0), "3"},
        {Number::real(2.5, 0, 0), "3"},
        {Number::real(-2.5, 0, 0), "-3"},
        {Number::real(0.125, 0, 2), "0.13"},
        {Number::real(2.675, 0, 2), "2.68"},
        {Number::real(-0.001, 0, 2), "0.00"},
        {Number::real(1e15, 0, 1), "1000000000000000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::HB_NTOS(c.n), c.text) << c.text;
}

TEST(Str, RightAlignedRoundedOrAsterisks) {
    struct Case {
        Number n;
        int width, decimals;
        const char* text;
    };
    // Rounding comes before the check of the width: 99.995 becomes 100.00, six characters for a
    // field of five, hence asterisks. A minus sign takes a place too, so -1234 does not fit in
    // four. The zero before the point is dropped when that makes the number fit, as in ".50".
    const Case cases[] = {
        {Number::real(3.14159), 8, 2, "    3.14"},
        {Number::real(-2.675), 7, 2, "  -2.68"},
        {Number::real(123.456), 6, 1, " 123.5"},
        {Number::real(0.5), 3, 2, ".50"},
        {Number::integer(7), 6, 2, "  7.00"},
        {Number::integer(12345), 5, 0, "12345"},
        {Number::integer(12345), 3, 0, "***"},
        {Number::integer(-1234), 4, 0, "****"},
        {Number::real(99.995), 5, 2, "*****"},
        {Number::real(std::numeric_limits<double>::infinity()), 6, 0, "******"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::STR(c.n, c.width, c.decimals), c.text) << c.text;
}

TEST(Str, OwnWidthOrTheDefault) {
    EXPECT_EQ(rt::STR(Number::integer(123, 5)), "  123");
    EXPECT_EQ(rt::STR(Number::real(12.5, 9, 2)), "    12.50");
    // Without a width of its own an integer gets 10 places.
    EXPECT_EQ(rt::STR(Number::integer(7)), "         7");
    // A width of 0 means none was given; the default 10 grows by the point and two decimals to 13.
    EXPECT_EQ(rt::STR(Number::real(3.14159, 0, 2)), "         3.14");
    // Eleven digits do not fit the default of 10, so the field becomes 20 wide instead of showing
    // asterisks.
    EXPECT_EQ(rt::STR(Number::integer(12345678901)), "         12345678901");
    EXPECT_EQ(rt::STR(Number::integer(123456, 5)), "*****"); // a field too narrow for its value
}

} // namespace
