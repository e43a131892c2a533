// Calendar dates: validity, Julian day numbers, the stored YYYYMMDD form, and
// dates laid out as the date format (display, edit text, edit mask).
#include "text/dates.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using rt::Date;
using rt::date_of;

// Pins the calendar arithmetic and the text forms of dates to fixed tables: which triples of year,
// month and day are valid, the day numbers built from them, and then the stored and the formatted
// text. The day-by-day walk relies on valid_date to skip impossible days, so a wrong answer there
// also surfaces as a break in the numbering. The parsing tests compare optional dates, which keeps
// a blank date, a value of its own, apart from text that is no date.
TEST(Calendar, Validity) {
    struct Case {
        int y, m, d;
        bool valid;
    };
    // Years run from 1 to 9999, so 0 and 10000 are the first ones outside. 1900 divides by 100 but
    // not by 400 and has no 29 February; 2000 divides by 400 and has one.
    const Case cases[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
        {2024, 2, 28, true},  {2024, 13, 1, false}, {2024, 0, 1, false},  {2024, 1, 0, false},
        {2024, 4, 31, false}, {2024, 12, 31, true}, {2024, 1, 32, false}, {1, 1, 1, true},
        {9999, 12, 31, true}, {0, 1, 1, false},     {10000, 1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::valid_date(c.y, c.m, c.d), c.valid) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Calendar, JulianDayNumbers) {
    EXPECT_EQ(date_of(2000, 1, 1).julian, 2451545);
    EXPECT_EQ(date_of(1582, 10, 15).julian, 2299161); // the Gregorian reform
    // 1900 goes from 28 February straight to 1 March, a step of 1; in 2000 the 29th lies between,
    // a step of 2.
    EXPECT_EQ(date_of(1900, 3, 1).julian - date_of(1900, 2, 28).julian, 1);
    EXPECT_EQ(date_of(2000, 3, 1).julian - date_of(2000, 2, 28).julian, 2);
    EXPECT_FALSE(date_of(1, 1, 1).is_blank());
    auto blank = rt::ymd_of(Date{});
    // One sum stands for three checks: a blank date reads back with each part 0.
    EXPECT_EQ(blank.year + blank.month + blank.day, 0);
}

TEST(Calendar, DaysFollowEachOtherAndReadBack) {
    // Two centuries day by day: each day's number is one more than the day
    // before, and its year, month and day come back unchanged.
    int expected = date_of(1899, 12, 1).julian;
    // The walk crosses 1900 and 2100, which have no leap day, and 2000, which has one.
    for (int y = 1899; y <= 2101; ++y)
        for (int m = (y == 1899 ? 12 : 1); m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                // Skipped days leave expected alone, so 1 May must carry the number right after 30
                // April.
                if (!rt::valid_date(y, m, d)) continue;
                Date dt = date_of(y, m, d);
                // Stops at the first slip, since one missing day would put each later number off
                // as well.
                ASSERT_EQ(dt.julian, expected) << y << "-" << m << "-" << d;
                auto back = rt::ymd_of(dt);
                ASSERT_EQ(back.year, y);
                ASSERT_EQ(back.month, m);
                ASSERT_EQ(back.day, d);
                ++expected;
            }
}

TEST(StoredForm, DtosAndStod) {
    EXPECT_EQ(rt::DTOS(date_of(2024, 2, 29)), "20240229");
    EXPECT_EQ(rt::DTOS(date_of(1, 1, 1)), "00010101");
    EXPECT_EQ(rt::DTOS(Date{}), "        ");
    EXPECT_EQ(rt::STOD("20240229"), date_of(2024, 2, 29));
    // Eight blanks, empty text and eight zeros are read as the blank date, not as a failure.
    EXPECT_EQ(rt::STOD("        "), Date{});
    EXPECT_EQ(rt::STOD(""), Date{});
    EXPECT_EQ(rt::STOD("00000000"), Date{});
    // Impossible months and days, seven or nine characters, letters, and a leading blank give no
    // date at all, which is not the same as a blank one.
    for (const char* bad :
         {"20230229", "20241301", "20240100", "2024021", "2024AB01", "202402291", " 2024022"})
        EXPECT_EQ(rt::STOD(bad), std::nullopt) << bad;
}

TEST(DateFormat, FormatsInAnyOrderAndSeparator) {
    struct Case {
        const char* format;
        const char* text;
    };
    // Month 3 and day 5 differ and need a leading zero, so swapped parts or missing padding show
    // in the text.
    const Date d = date_of(2024, 3, 5);
    const Case cases[] = {
        {"MM/DD/YYYY", "03/05/2024"}, {"mm/dd/yy", "03/05/24"}, {"dd.mm.yyyy", "05.03.2024"},
        {"yyyy-mm-dd", "2024-03-05"}, {"YY/MM/DD", "24/03/05"}, {"dd/mm/yy", "05/03/24"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::format_date(d, c.format), c.text) << c.format;
    EXPECT_EQ(rt::format_date(date_of(987, 12, 31), "MM/DD/YYYY"), "12/31/0987");
}

TEST(DateFormat, BlankDateKeepsTheShape) {
    // The digits turn to blanks and the separators stay, so a blank date is as long as a filled
    // one: 2 + 1 + 2 + 1 + 4 = 10.
    EXPECT_EQ(rt::format_date(Date{}, "MM/DD/YYYY"), "  /  /    ");
    EXPECT_EQ(rt::format_date(Date{}, "dd.mm.yy"), "  .  .  ");
}

TEST(DateFormat, EditMask) {
    EXPECT_EQ(rt::date_mask("MM/DD/YYYY"), "99/99/9999");
    EXPECT_EQ(rt::date_mask("dd.mm.yy"), "99.99.99");
    EXPECT_EQ(rt::date_mask("yyyy-mm-dd"), "9999-99-99");
}

TEST(DateFormat, ParsesEditText) {
    struct Case {
        const char* text;
        const char* format;
        int epoch;
        // Holds nothing for text that is no date, and Date{} for text left blank.
        std::optional<Date> date;
    };
    // With epoch 1950 the years 50 to 99 mean 1950 to 1999 and 00 to 49 mean 2000 to 2049, so 24
    // gives 2024 and 50 gives 1950. The digits typed decide, not the format: two digits in a YYYY
    // position are placed by the epoch as well.
    const Case cases[] = {
        {"02/29/2024", "MM/DD/YYYY", 1900, date_of(2024, 2, 29)},
        {"02/29/2023", "MM/DD/YYYY", 1900, std::nullopt},
        {"02/29/1900", "MM/DD/YYYY", 1900, std::nullopt},
        {"02/29/2000", "MM/DD/YYYY", 1900, date_of(2000, 2, 29)},
        {"13/01/2024", "MM/DD/YYYY", 1900, std::nullopt},
        {"01/00/2024", "MM/DD/YYYY", 1900, std::nullopt},
        {"00/10/2024", "MM/DD/YYYY", 1900, std::nullopt},
        {"12/31/9999", "MM/DD/YYYY", 1900, date_of(9999, 12, 31)},
        {"01/01/0000", "MM/DD/YYYY", 1900, std::nullopt},
        {"  /  /    ", "MM/DD/YYYY", 1900, Date{}},
        {"", "MM/DD/YYYY", 1900, Date{}},
        {"03/05/    ", "MM/DD/YYYY", 1900, std::nullopt}, // the year left out
        {"0a/05/2024", "MM/DD/YYYY", 1900, std::nullopt},
        {"05.03.2024", "dd.mm.yyyy", 1900, date_of(2024, 3, 5)},
        {"2024-03-05", "yyyy-mm-dd", 1900, date_of(2024, 3, 5)},
        // Two-digit years fall in the hundred years from the epoch on.
        {"03/05/24", "mm/dd/yy", 1900, date_of(1924, 3, 5)},
        {"03/05/00", "mm/dd/yy", 1900, date_of(1900, 3, 5)},
        {"03/05/99", "mm/dd/yy", 1900, date_of(1999, 3, 5)},
        {"03/05/24", "mm/dd/yy", 1950, date_of(2024, 3, 5)},
        {"03/05/50", "mm/dd/yy", 1950, date_of(1950, 3, 5)},
        {"03/05/  24", "MM/DD/YYYY", 1900, date_of(1924, 3, 5)},
        {"02/29/00", "mm/dd/yy", 1900, std::nullopt}, // 1900 is not a leap year
        // A position left blank does not count.
        {" 3/ 5/2024", "MM/DD/YYYY", 1900, date_of(2024, 3, 5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::parse_date(c.text, c.format, c.epoch), c.date) << c.text << " " << c.format;
}

TEST(DateFormat, FormatAndParseAgree) {
    // Year 1 goes out as 0001 and must come back as year 1: leading zeros count as typed digits,
    // so the epoch does not move it.
    for (Date d : {date_of(2024, 2, 29), date_of(1999, 12, 31), date_of(1, 1, 1), Date{}})
        EXPECT_EQ(rt::parse_date(rt::format_date(d, "MM/DD/YYYY"), "MM/DD/YYYY"), d);
}

} // namespace
