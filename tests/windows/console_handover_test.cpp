// The console driver takes the console over and gives it back as found: the
// buffer shown before, its text, its size and window, its cursor and its
// colours, and the input mode; and it refuses to start without a console.
#include "console_probe.hpp"

#include "term/screen.hpp"
#include "term/wincon/wincon_driver.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using probe::ActiveBuffer;

// Checks on a real console that the driver shows a buffer of its own between start and stop and
// then gives back the one it found. A snapshot of a buffer and of the input mode is taken before
// start and again after stop, and the two are compared field by field. The active buffer is looked
// up anew after each switch, so the checks also see which buffer is shown. The last test puts a
// pipe in place of a standard handle and expects start to fail with the console untouched.
struct Found {
    CONSOLE_SCREEN_BUFFER_INFO info;
    CONSOLE_CURSOR_INFO cursor;
    DWORD input_mode;
    std::vector<std::wstring> rows;
    // The cell at row 1, column 2 with its colours, which the text in rows does not carry.
    probe::Glyph coloured;
};

// The input mode belongs to the console and not to a buffer, so it is the current one whichever
// buffer is passed.
Found look(HANDLE buffer) {
    Found f{probe::info(buffer),
            probe::cursor(buffer),
            probe::input_mode(),
            {},
            probe::cell(buffer, 1, 2)};
    // Rows 0 to 3 and columns 0 to 19 just take in the marks of the first test, the last of which
    // stands at row 3, column 19.
    for (int r = 0; r < 4; ++r) f.rows.push_back(probe::text(buffer, r, 0, 20));
    return f;
}

TEST(ConsoleHandover, StopGivesBackTheConsoleAsFound) {
    // A console in a state of the operator's: text, a colour, a cursor. The
    // buffer is named by a handle of its own, since a standard handle may
    // follow whichever buffer is active.
    const ActiveBuffer found_buffer;
    const HANDLE found = found_buffer.handle();
    probe::put(found, 0, 0, {L'S', 0x07});
    probe::put(found, 1, 2, {L'é', 0x1E});
    probe::put(found, 3, 19, {L'─', 0x4C});
    ::SetConsoleCursorPosition(found, COORD{7, 2});
    // A visible cursor filling 40 percent of its cell, so that the hidden cursor of the driver's
    // screen would show if it carried over.
    const CONSOLE_CURSOR_INFO operators_cursor{40, TRUE};
    ::SetConsoleCursorInfo(found, &operators_cursor);
    ::SetConsoleTextAttribute(found, 0x1E);
    // Taken once the state is set up and before the driver touches anything; the later snapshots
    // are measured against it.
    const Found before = look(found);

    rt::WinConsoleDriver driver;
    driver.start();
    // Without line input and echo, keys arrive one at a time and the console does not print them;
    // without processed input, Ctrl+C arrives as a key too.
    EXPECT_EQ(probe::input_mode() &
                  (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                   ENABLE_MOUSE_INPUT | ENABLE_QUICK_EDIT_MODE),
              0u);
    // Makes the console report changes of the buffer size among the input records.
    EXPECT_NE(probe::input_mode() & ENABLE_WINDOW_INPUT, 0u);
    // The device answers with the size it has, and the screen is built from that answer, not from
    // the 25 by 80 asked for.
    const rt::DeviceSize size = driver.set_size(25, 80);
    rt::Screen screen(size.rows, size.cols);
    // Foreground 15 on background 1 gives the attribute 0x1F. The X replaces the é at row 1,
    // column 2, so the check below tells the two buffers apart.
    screen.fill(0, 0, size.rows - 1, size.cols - 1, rt::attr_of(15, 1), U'X');
    screen.set_cursor_shape(rt::CursorShape::None);
    driver.show(screen);
    {
        ActiveBuffer during;
        EXPECT_EQ(probe::cell(during.handle(), 1, 2), (probe::Glyph{L'X', 0x1F}));
    }
    // The operator's buffer is never written.
    EXPECT_EQ(look(found).rows, before.rows);
    driver.stop();
    // A second stop must do no harm, so the comparison comes after both.
    driver.stop();

    // Asks for the buffer active now; reading through found would not show whether it is the one
    // on display.
    ActiveBuffer after_buffer;
    const Found after = look(after_buffer.handle());
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.coloured, (probe::Glyph{L'é', 0x1E}));
    EXPECT_EQ(after.info.dwSize.X, before.info.dwSize.X);
    EXPECT_EQ(after.info.dwSize.Y, before.info.dwSize.Y);
    EXPECT_EQ(after.info.srWindow.Left, before.info.srWindow.Left);
    EXPECT_EQ(after.info.srWindow.Top, before.info.srWindow.Top);
    EXPECT_EQ(after.info.srWindow.Right, before.info.srWindow.Right);
    EXPECT_EQ(after.info.srWindow.Bottom, before.info.srWindow.Bottom);
    // Compared with the numbers set above rather than with the first snapshot, so a reading that
    // was wrong both times cannot pass.
    EXPECT_EQ(after.info.dwCursorPosition.X, 7);
    EXPECT_EQ(after.info.dwCursorPosition.Y, 2);
    EXPECT_EQ(after.info.wAttributes, 0x1E);
    EXPECT_EQ(after.cursor.dwSize, 40u);
    EXPECT_TRUE(after.cursor.bVisible);
    EXPECT_EQ(after.input_mode, before.input_mode);
}

TEST(ConsoleHandover, StopPutsBackAFoundBufferTheConsoleChangedMeanwhile) {
    const ActiveBuffer found_buffer;
    const HANDLE found = found_buffer.handle();
    const Found before = look(found);

    rt::WinConsoleDriver driver;
    driver.start();
    // The console reshapes the operator's buffer while the run goes on (as
    // a terminal that reflows its buffers on a resize does).
    const SMALL_RECT narrower{0, 0, static_cast<SHORT>(before.info.dwSize.X / 2 - 1),
                              static_cast<SHORT>(before.info.dwSize.Y / 2 - 1)};
    ::SetConsoleWindowInfo(found, TRUE, &narrower);
    ::SetConsoleScreenBufferSize(found, COORD{static_cast<SHORT>(before.info.dwSize.X / 2),
                                              static_cast<SHORT>(before.info.dwSize.Y / 2)});
    ::SetConsoleCursorPosition(found, COORD{1, 1});
    ::SetConsoleTextAttribute(found, 0x4F);
    const CONSOLE_CURSOR_INFO other_cursor{100, FALSE};
    ::SetConsoleCursorInfo(found, &other_cursor);
    // Proves that the changes took hold; otherwise the test could pass with nothing to put back.
    // The window was narrowed first because a buffer cannot become smaller than its window: from
    // 80 columns the window goes to 0 through 39 and the buffer to 40.
    const CONSOLE_SCREEN_BUFFER_INFO reshaped = probe::info(found);
    ASSERT_EQ(reshaped.dwSize.X, before.info.dwSize.X / 2);
    ASSERT_EQ(reshaped.dwCursorPosition.X, 1);
    ASSERT_EQ(reshaped.wAttributes, 0x4F);
    ASSERT_FALSE(probe::cursor(found).bVisible);
    driver.stop();

    ActiveBuffer after_buffer;
    const Found after = look(after_buffer.handle());
    // The rows are left out of the comparison, since a buffer that was cut down may have lost the
    // text outside its new size.
    EXPECT_EQ(after.info.dwSize.X, before.info.dwSize.X);
    EXPECT_EQ(after.info.dwSize.Y, before.info.dwSize.Y);
    EXPECT_EQ(after.info.srWindow.Right, before.info.srWindow.Right);
    EXPECT_EQ(after.info.srWindow.Bottom, before.info.srWindow.Bottom);
    EXPECT_EQ(after.info.dwCursorPosition.X, before.info.dwCursorPosition.X);
    EXPECT_EQ(after.info.dwCursorPosition.Y, before.info.dwCursorPosition.Y);
    EXPECT_EQ(after.info.wAttributes, before.info.wAttributes);
    EXPECT_EQ(after.cursor.dwSize, before.cursor.dwSize);
    EXPECT_EQ(after.cursor.bVisible, before.cursor.bVisible);
}

struct NotAConsoleCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    DWORD which;
    const char* message;
};

// GoogleTest finds this by the argument's namespace and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const NotAConsoleCase& c, std::ostream* os) { *os << c.name; }

class StartWithoutConsole : public ::testing::TestWithParam<NotAConsoleCase> {};

TEST_P(StartWithoutConsole, RefusesWithAMessageAndLeavesTheConsole) {
    const NotAConsoleCase& c = GetParam();
    const DWORD mode_before = probe::input_mode();
    HANDLE read_end = nullptr, write_end = nullptr;
    // Comes before the handle is swapped, so leaving early here cannot leave it redirected.
    ASSERT_TRUE(::CreatePipe(&read_end, &write_end, nullptr, 0));
    const HANDLE saved = ::GetStdHandle(c.which);
    ::SetStdHandle(c.which, c.which == STD_INPUT_HANDLE ? read_end : write_end);
    std::string message;
    {
        rt::WinConsoleDriver driver;
        try {
            // If start does not throw, message stays empty and the comparison below fails.
            driver.start();
        } catch (const std::runtime_error& e) { message = e.what(); }
        // Must also be harmless after a start that failed.
        driver.stop();
    }
    ::SetStdHandle(c.which, saved);
    ::CloseHandle(read_end);
    ::CloseHandle(write_end);
    EXPECT_EQ(message, c.message);
    // In the output case the input is still the console, so this catches a start that changes the
    // mode before it refuses and does not put it back.
    EXPECT_EQ(probe::input_mode(), mode_before);
}

const NotAConsoleCase kNotAConsole[] = {
    {"input_is_a_pipe", STD_INPUT_HANDLE, "standard input is not a console"},
    {"output_is_a_pipe", STD_OUTPUT_HANDLE, "standard output is not a console"},
};

INSTANTIATE_TEST_SUITE_P(Handles, StartWithoutConsole, ::testing::ValuesIn(kNotAConsole),
                         [](const ::testing::TestParamInfo<NotAConsoleCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
