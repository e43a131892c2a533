// The colour and cursor settings of the terminal: SET() and SETCOLOR() /
// SETCURSOR() change the same thing, return the value before and refuse the
// same values.
#include "support/headless_driver.hpp"
#include "term/output.hpp"
#include "term/terminal.hpp"
#include "vm/set_functions.hpp"
#include "vm/vm.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Drives the colour and cursor settings through both the general SET and their own functions,
// checking that either route returns the earlier value and acts on the same state. The tests build
// fresh terminals, whose vm and driver are declared first because members are constructed in order
// and term takes both.
struct Console {
    rt::Vm vm;
    rt::HeadlessDriver driver;
    rt::Terminal term{driver, vm};
};

TEST(ColorSetting, SetAndSetcolorShareOneSetting) {
    Console c;
    EXPECT_EQ(rt::SETCOLOR("0/7,15/3"), "W/N,N/W,N/N,N/N,N/W");
    EXPECT_EQ(rt::SET(rt::set::Color).string(), rt::SETCOLOR());
    EXPECT_EQ(rt::SET(rt::set::Color, rt::Value("15/1")).string(), rt::SETCOLOR("0/7"));
    EXPECT_EQ(rt::SET(rt::set::Color).string(), rt::SETCOLOR());
    EXPECT_EQ(c.term.screen().cursor_shape(), rt::CursorShape::Normal)
        << "the cursor is another setting";
    // Anything but a text leaves the colours as they are.
    const std::string before = rt::SETCOLOR();
    EXPECT_EQ(rt::SET(rt::set::Color, rt::Value::of(3)).string(), before);
    EXPECT_EQ(rt::SETCOLOR(), before);
}

TEST(CursorSetting, SetAndSetcursorTakeTheSameShapes) {
    struct Case {
        std::int64_t shape;
        rt::CursorShape after; // from the insert shape
    };
    // Starting from Insert (2) tells a refused shape from an accepted one: 5 and -1 leave 2 in
    // place. The last value, 2^32 + 1, would become 1 if cut to 32 bits and show Normal, so
    // staying at Insert shows that the full value is checked.
    const Case cases[] = {
        {0, rt::CursorShape::None},     {1, rt::CursorShape::Normal},
        {4, rt::CursorShape::Special2}, {5, rt::CursorShape::Insert},
        {-1, rt::CursorShape::Insert},  {(std::int64_t{1} << 32) + 1, rt::CursorShape::Insert},
    };
    for (const Case& k : cases) {
        Console by_set;
        rt::SETCURSOR(static_cast<int>(rt::CursorShape::Insert));
        EXPECT_EQ(rt::SET(rt::set::Cursor, rt::Value::of(k.shape)).number().as_integer(), 2)
            << k.shape;
        EXPECT_EQ(by_set.term.screen().cursor_shape(), k.after) << k.shape;
        EXPECT_EQ(rt::SET(rt::set::Cursor).number().as_integer(), static_cast<int>(k.after))
            << k.shape;
    }
    for (const Case& k : cases) {
        if (k.shape != static_cast<int>(k.shape)) continue; // SETCURSOR takes an int
        Console by_function;
        rt::SETCURSOR(static_cast<int>(rt::CursorShape::Insert));
        EXPECT_EQ(rt::SETCURSOR(static_cast<int>(k.shape)), 2) << k.shape;
        EXPECT_EQ(by_function.term.screen().cursor_shape(), k.after) << k.shape;
    }
    Console text;
    // A new terminal starts at Normal (1); had the text been read as the number 0, the cursor
    // would now be None.
    EXPECT_EQ(rt::SET(rt::set::Cursor, rt::Value("0")).number().as_integer(), 1);
    EXPECT_EQ(text.term.screen().cursor_shape(), rt::CursorShape::Normal)
        << "a text is not a shape";
}

} // namespace
