// The edit field's mask and text per type of value, and the text read back
// as a value of the same type with the number's width and decimals kept.
#include "get/edit_form.hpp"
#include "text/dates.hpp"
#include "text/strings.hpp"

#include "support/case_names.hpp"

#include <gtest/gtest.h>

namespace {

using rt::Number;
using rt::Value;
using rt::get::form_of;
using rt::get::text_of;
using rt::get::value_of;

// One row of the table: `value` goes through form_of with `date_format` and `double_decimals`, and
// text_of then writes the same value in that form. The mask and the text are checked apart, so a
// failure tells which half went wrong.
struct FormCase {
    const char* name;
    Value value;
    const char* date_format;
    const char* mask;
    const char* text;
    // Rows that leave this out pass 0. With 2, a double of one decimal is shown with two (12.5 as
    // 12.50), one of three keeps its three, and an exact integer gets none.
    int double_decimals = 0; // the decimals setting
};

std::ostream& operator<<(std::ostream& o, const FormCase& c) { return o << c.name; }

class EditFormShape : public ::testing::TestWithParam<FormCase> {};

TEST_P(EditFormShape, MaskAndText) {
    const FormCase& c = GetParam();
    auto f = form_of(c.value, c.date_format, c.double_decimals);
    // form_of gives an empty result for a value that has no form, so the test must stop here
    // before `f` is dereferenced.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mask, c.mask);
    EXPECT_EQ(text_of(c.value, *f), c.text);
}

const Value kDate = Value(rt::date_of(2024, 3, 14));

// The mask is as wide as the number: width 9 with 2 decimals leaves 9 - 1 - 2 = 6 digits before
// the point, and width 3 leaves none, hence ".99". The leading zero is the first thing given up
// when room is short: -0.50 needs five positions, so in four it becomes "-.50". -123.50 needs
// seven and has six, so its digit positions turn into asterisks around the point.
INSTANTIATE_TEST_SUITE_P(
    Types, EditFormShape,
    ::testing::Values(
        FormCase{"integer_right_aligned", Value(Number::integer(123, 5)), "", "99999", "  123"},
        FormCase{"decimals_after_the_point", Value(Number::real(1.5, 9, 2)), "", "999999.99",
                 "     1.50"},
        FormCase{"negative", Value(Number::real(-1.5, 9, 2)), "", "999999.99", "    -1.50"},
        FormCase{"zero_with_decimals", Value(Number::real(0, 9, 2)), "", "999999.99", "     0.00"},
        FormCase{"no_room_for_the_leading_zero", Value(Number::real(0.5, 3, 2)), "", ".99", ".50"},
        FormCase{"too_wide_shows_asterisks", Value(Number::integer(123456, 5)), "", "99999",
                 "*****"},
        FormCase{"too_wide_keeps_the_point", Value(Number::real(-123.5, 6, 2)), "", "999.99",
                 "***.**"},
        FormCase{"negative_fraction_without_the_leading_zero", Value(Number::real(-0.5, 4, 2)), "",
                 "9.99", "-.50"},
        FormCase{"number_without_a_width_of_its_own", Value(Number::integer(42)), "", "9999999999",
                 "        42"},
        FormCase{"a_double_takes_the_decimals_setting", Value(Number::real(12.5, 20, 1)), "",
                 "99999999999999999.99", "               12.50", 2},
        FormCase{"a_whole_double_takes_the_decimals_setting", Value(Number::real(13, 20, 0)), "",
                 "99999999999999999.99", "               13.00", 2},
        FormCase{"a_double_keeps_more_decimals_than_the_setting",
                 Value(Number::real(12.505, 20, 3)), "", "9999999999999999.999",
                 "              12.505", 2},
        FormCase{"an_exact_number_keeps_its_own_decimals", Value(Number::integer(13, 5)), "",
                 "99999", "   13", 2},
        FormCase{"text_at_full_width", Value("ab   "), "", "XXXXX", "ab   "},
        FormCase{"date_with_century", kDate, "MM/DD/YYYY", "99/99/9999", "03/14/2024"},
        FormCase{"date_without_century", kDate, "mm/dd/yy", "99/99/99", "03/14/24"},
        FormCase{"blank_date", Value(rt::Date{}), "MM/DD/YYYY", "99/99/9999", "  /  /    "},
        FormCase{"logical_true", Value(true), "", "L", "T"},
        FormCase{"logical_false", Value(false), "", "L", "F"}),
    testing_support::PrintedName());

TEST(EditForm, ValuesWithoutAnEditField) {
    EXPECT_FALSE(form_of(Value(), "", 2));
    EXPECT_FALSE(form_of(Value::make_array(), "", 2));
}

struct ReadCase {
    const char* name;
    // Only its width and decimals should survive the read, not its number: the row that starts
    // from 9 and reads blanks expects 0.
    Value start; // gives the form
    const char* text;
    // Compared as text because twenty nines do not fit in a 64-bit integer, and a double could not
    // hold them exactly either.
    const char* value; // as HB_NTOS shows it: every digit the number holds
};

std::ostream& operator<<(std::ostream& o, const ReadCase& c) { return o << c.name; }

class EditFormNumberRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(EditFormNumberRead, KeepsWidthAndDecimals) {
    const ReadCase& c = GetParam();
    // The decimals setting is 0 here, so the two decimals expected back for Number::real(0, 9, 2)
    // can come only from the number itself.
    auto f = form_of(c.start, "", 0);
    ASSERT_TRUE(f);
    auto v = value_of(c.text, *f, 1900);
    ASSERT_TRUE(v && v->is_number());
    const Number& n = v->number();
    EXPECT_EQ(rt::HB_NTOS(n), c.value);
    // Holds for the rows that start from Number::real too: whatever the start was, the number read
    // back is exact.
    EXPECT_TRUE(n.is_exact());
    EXPECT_EQ(n.width(), c.start.number().width());
    EXPECT_EQ(n.decimals(), c.start.number().decimals());
}

// Blanks before the point are skipped, so "1 2" reads as 12, but after it each position counts: in
// "1. 5" the blank is the tenths digit, a zero, and the result is 1.05, not 1.5.
INSTANTIATE_TEST_SUITE_P(
    Texts, EditFormNumberRead,
    ::testing::Values(
        ReadCase{"left_aligned_digits", Value(Number::integer(0, 5)), "7    ", "7"},
        ReadCase{"blanks_between_digits_ignored", Value(Number::integer(0, 5)), "1 2  ", "12"},
        ReadCase{"all_blank_is_zero", Value(Number::integer(9, 5)), "     ", "0"},
        ReadCase{"minus_anywhere", Value(Number::integer(0, 5)), "5-   ", "-5"},
        ReadCase{"plus_is_no_digit", Value(Number::integer(0, 5)), "+5   ", "5"},
        ReadCase{"blank_decimal_is_zero", Value(Number::real(0, 9, 2)), "    12.5 ", "12.50"},
        ReadCase{"decimal_by_position", Value(Number::real(0, 9, 2)), "     1. 5", "1.05"},
        ReadCase{"negative_fraction", Value(Number::real(0, 9, 2)), "    -0.75", "-0.75"},
        ReadCase{"wider_than_64_bits", Value(Number::integer(0, 20)), "99999999999999999999",
                 "99999999999999999999"},
        ReadCase{"wide_with_decimals", Value(Number::real(0, 20, 2)), " 1234567890123456.78",
                 "1234567890123456.78"}),
    testing_support::PrintedName());

TEST(EditForm, OtherTypesReadBack) {
    auto date = form_of(kDate, "MM/DD/YYYY", 2);
    EXPECT_EQ(value_of("12/31/2024", *date, 1900), Value(rt::date_of(2024, 12, 31)));
    // A wholly blank date is a value, the empty date, while an impossible one gives no value at
    // all; callers have to keep the two apart.
    EXPECT_EQ(value_of("  /  /    ", *date, 1900), Value(rt::Date{}));
    EXPECT_FALSE(value_of("02/30/2024", *date, 1900));
    EXPECT_FALSE(value_of("12/  /2024", *date, 1900)) << "a date half typed is no date";

    auto logical = form_of(Value(false), "", 2);
    // Y and N are accepted on reading, in either case, although text_of writes only T or F.
    for (const char* t : {"T", "t", "Y", "y"})
        EXPECT_EQ(value_of(t, *logical, 1900), Value(true)) << t;
    for (const char* t : {"F", "f", "N", "n"})
        EXPECT_EQ(value_of(t, *logical, 1900), Value(false)) << t;

    auto text = form_of(Value("abc  "), "", 2);
    EXPECT_EQ(value_of("xy   ", *text, 1900), Value("xy   ")) << "trailing blanks are kept";
}

} // namespace
