// The cursor shape kept for a scope comes back on every way out of it.
#include "support/headless_driver.hpp"
#include "term/cursor_shape_kept.hpp"
#include "term/terminal.hpp"
#include "vm/exit.hpp"
#include "vm/vm.hpp"

#include <gtest/gtest.h>

namespace {

// Sets the insert shape, changes it inside a guarded scope and checks that leaving the scope puts
// it back, first at a plain closing brace and then while an exception unwinds the stack.
TEST(CursorShapeKept, ShapeComesBackOnReturnAndOnUnwinding) {
    rt::Vm vm;
    rt::HeadlessDriver driver;
    rt::Terminal term(driver, vm);
    const rt::Screen& s = term.screen();
    rt::SETCURSOR(static_cast<int>(rt::CursorShape::Insert));
    {
        rt::CursorShapeKept kept;
        EXPECT_EQ(s.cursor_shape(), rt::CursorShape::Insert) << "kept, not changed";
        rt::SETCURSOR(static_cast<int>(rt::CursorShape::Normal));
    }
    EXPECT_EQ(s.cursor_shape(), rt::CursorShape::Insert);
    try {
        // Given a shape, the constructor keeps the current one and then sets its own, so Insert
        // must return here, not None or the Special1 set below.
        rt::CursorShapeKept hidden(rt::CursorShape::None);
        EXPECT_EQ(s.cursor_shape(), rt::CursorShape::None);
        rt::SETCURSOR(static_cast<int>(rt::CursorShape::Special1));
        throw rt::CancelSignal{"Cancelled at: \n"};
    } catch (const rt::CancelSignal&) {}
    EXPECT_EQ(s.cursor_shape(), rt::CursorShape::Insert);
}

} // namespace
