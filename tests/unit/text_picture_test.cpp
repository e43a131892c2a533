// Display pictures and the default display form, as the item grid shows its
// columns: code "@ez 99999", description twenty "x", price "999,999.99",
// quantity "@ez 999", and the date in its default form.
#include "text/picture.hpp"

#include "text/dates.hpp"
#include "vm/error.hpp"
#include "vm/vm.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using rt::Number;
using rt::Value;

// Runs values through TRANSFORM and display_form and compares the resulting text exactly, blanks
// included. The numbers are built with a width and decimals of their own, which set the field when
// the picture has no template; with a template, its length does. The picture tables go through one
// checking function that reports the picture and the value of a wrong row. The default forms are
// tested with a live Vm, because the look of a date depends on its settings.
Value num(std::int64_t v, int width = 0) { return Value(Number::integer(v, width)); }
Value real(double v, int width, int decimals) { return Value(Number::real(v, width, decimals)); }

struct Case {
    Value value;
    const char* picture;
    std::string text;
};

void check(const std::vector<Case>& cases) {
    // A wrong row does not end the loop, so one run reports each of them.
    for (const auto& c : cases)
        EXPECT_EQ(rt::TRANSFORM(c.value, c.picture), c.text)
            << "picture \"" << c.picture << "\" value " << rt::display_form(c.value);
}

TEST(Picture, CodeColumn) {
    // The sign needs one of the five places: -9999 fills them exactly, -99999 would need six and
    // becomes asterisks. Z blanks a zero that would show without it, and the function letters work
    // in either case.
    check({
        {num(0, 5), "@ez 99999", "     "},
        {num(7, 5), "@ez 99999", "    7"},
        {num(123, 5), "@ez 99999", "  123"},
        {num(99999, 5), "@ez 99999", "99999"},
        {num(-12, 5), "@ez 99999", "  -12"},
        {num(-9999, 5), "@ez 99999", "-9999"},
        {num(-99999, 6), "@ez 99999", "*****"}, // no room for the sign
        {num(100000, 6), "@ez 99999", "*****"},
        {num(0, 5), "@EZ 99999", "     "},
        {num(0, 5), "99999", "    0"},
        {num(42, 5), "#####", "   42"},
    });
}

TEST(Picture, PriceColumn) {
    // A comma with no digit before it turns blank or gives its place to the sign. -123,456.00
    // needs eleven places where the template has ten, so the digits become asterisks while comma
    // and point stay. Rounding works on decimal digits, which takes 2.675 to 2.68, and comes
    // before the check for room: 999999.995 becomes 1,000,000.00 and no longer fits. E swaps comma
    // and point, in the asterisks too.
    check({
        {real(0, 9, 2), "999,999.99", "      0.00"},
        {real(12.5, 9, 2), "999,999.99", "     12.50"},
        {real(1234.5, 9, 2), "999,999.99", "  1,234.50"},
        {real(999999.99, 9, 2), "999,999.99", "999,999.99"},
        {real(-5, 9, 2), "999,999.99", "     -5.00"},
        {real(-123.45, 9, 2), "999,999.99", "   -123.45"}, // the sign takes the unused comma
        {real(-1234.5, 9, 2), "999,999.99", " -1,234.50"},
        {real(-123456, 9, 2), "999,999.99", "***,***.**"},
        {real(1000000, 9, 2), "999,999.99", "***,***.**"},
        {real(999999.995, 10, 3), "999,999.99", "***,***.**"}, // rounds over the top
        {real(2.675, 9, 3), "999,999.99", "      2.68"},
        {real(0.004, 9, 3), "999,999.99", "      0.00"},
        {num(1234), "999,999.99", "  1,234.00"},
        {real(std::numeric_limits<double>::quiet_NaN(), 9, 2), "999,999.99", "***,***.**"},
        {real(1234.5, 9, 2), "@E 999,999.99", "  1.234,50"},
        {real(1234.5, 9, 2), "@e 999,999.99", "  1.234,50"},
        {real(-1234567, 9, 2), "@E 999,999.99", "***.***,**"},
        {real(0.004, 9, 3), "@Z 999,999.99", "          "}, // shows as zero: blank
        {real(0.5, 9, 2), "@z 999,999.99", "      0.50"},
    });
}

TEST(Picture, QuantityColumn) {
    // Without decimals in the template 4.5 rounds away from zero to 5. Three places hold -99 at
    // the lowest, as -999 needs four.
    check({
        {num(0, 3), "@ez 999", "   "},
        {num(5, 3), "@ez 999", "  5"},
        {num(999, 3), "@ez 999", "999"},
        {num(-5, 3), "@ez 999", " -5"},
        {num(-99, 3), "@ez 999", "-99"},
        {num(-999, 4), "@ez 999", "***"},
        {num(1000, 4), "@ez 999", "***"},
        {real(0, 3, 0), "@Z 999", "   "},
        {real(4.5, 3, 0), "@ez 999", "  5"},
    });
}

TEST(Picture, DescriptionColumn) {
    const std::string x20(20, 'x');
    // Points into x20, which must stay unchanged and alive until check returns.
    const char* pict = x20.c_str();
    // A template cuts longer text but does not pad shorter text. The function @! raises the whole
    // text, a single ! just its own position: "abcdef" gives ABCD and Abcd. The dash in 99-99
    // replaces the character at its place instead of pushing it on, so 12345 loses its 3 and gives
    // 12-45.
    check({
        {Value("Parafuso sextavado 3/8 pol"), pict, "Parafuso sextavado 3"},
        {Value("Arruela lisa                  "), pict, "Arruela lisa        "},
        {Value("Porca"), pict, "Porca"}, // a field narrower than the template
        {Value(""), pict, ""},
        {Value("Abc"), "XXXXXXXXXX", "Abc"},
        {Value("abcdef"), "@! XXXX", "ABCD"},
        {Value("abcdef"), "!XXX", "Abcd"},
        {Value("a\x87\xA4z"), "@! XXXX", "A\x87\xA4Z"}, // the CP437 letters keep their case
        {Value("\x87x"), "!!", "\x87X"},
        {Value("12345"), "99-99", "12-45"},
        {Value("abc \x87"), "", "abc \x87"},
    });
}

TEST(Picture, NumberWithFunctionsOnly) {
    // With no template the number's own field counts: 12.5 with width 9 and two decimals takes
    // nine characters, the comma included.
    check({
        {num(0, 5), "@Z", "     "},
        {real(12.5, 9, 2), "@E", "    12,50"},
        {num(7, 3), "", "  7"},
    });
}

class DisplayForm : public ::testing::Test {
  protected:
    // Built anew for each test, so the century switched on in one does not reach the next.
    // display_form is not handed this Vm, yet follows its settings.
    rt::Vm vm;
};

TEST_F(DisplayForm, ValuesInTheirDefaultForm) {
    EXPECT_EQ(rt::display_form(num(123, 5)), "  123");
    EXPECT_EQ(rt::display_form(real(12.5, 9, 2)), "    12.50");
    // A number without a width gets ten places for its whole part; two decimals add three more,
    // which makes 13 characters for 3.14.
    EXPECT_EQ(rt::display_form(num(7)), "         7");
    EXPECT_EQ(rt::display_form(real(3.14159, 0, 2)), "         3.14");
    EXPECT_EQ(rt::display_form(Value(true)), "T");
    EXPECT_EQ(rt::display_form(Value(false)), "F");
    EXPECT_EQ(rt::display_form(Value("as it stands  ")), "as it stands  ");
    EXPECT_EQ(rt::display_form(Value()), "NIL");
    EXPECT_EQ(rt::TRANSFORM(Value(true), ""), "T");
    // Y, as a function or as a template, shows a logical value as Y or N instead of T or F.
    EXPECT_EQ(rt::TRANSFORM(Value(true), "@Y"), "Y");
    EXPECT_EQ(rt::TRANSFORM(Value(false), "Y"), "N");
}

TEST_F(DisplayForm, DatesFollowTheDateFormatInForce) {
    const Value d(rt::date_of(2024, 3, 5));
    const Value blank(rt::Date{});
    EXPECT_EQ(rt::display_form(d), "03/05/24");
    EXPECT_EQ(rt::display_form(blank), "  /  /  ");
    // The same two values are shown again below: the form is chosen at display time and is not
    // kept in the value.
    vm.settings().set_century(true);
    EXPECT_EQ(rt::display_form(d), "03/05/2024");
    EXPECT_EQ(rt::display_form(blank), "  /  /    ");
    EXPECT_EQ(rt::TRANSFORM(d, ""), "03/05/2024");
    EXPECT_EQ(rt::TRANSFORM(blank, ""), "  /  /    ");
}

TEST_F(DisplayForm, ArrayHasNoPictureForm) {
    std::vector<rt::Error> raised;
    // Answering Default lets TRANSFORM go on and return its substitute, the empty text, while the
    // error is kept for the checks below.
    rt::set_error_handler([&](const rt::Error& e) {
        raised.push_back(e);
        return rt::Recovery::Default;
    });
    EXPECT_EQ(rt::TRANSFORM(Value(std::make_shared<rt::Array>()), "999"), "");
    // Must hold before raised[0] is read, as an empty vector has no first element.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].text(), "Error BASE/1122  Argument error: TRANSFORM");
    EXPECT_TRUE(raised[0].can_default);
}

} // namespace
