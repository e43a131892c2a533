// The run's error text (the Quit text, the call trace) on a console: its
// UTF-8 letters show as their glyphs whatever the console's output code
// page, also when a letter's bytes arrive in two writes.
#include "console_probe.hpp"

#include "host/process_start.hpp"

#include <gtest/gtest.h>

namespace {

class ErrorStream : public ::testing::Test {
  protected:
    // A code page in which UTF-8 bytes would show as other letters.
    void SetUp() override {
        code_page_ = GetConsoleOutputCP();
        SetConsoleOutputCP(850);
    }
    void TearDown() override { SetConsoleOutputCP(code_page_); }

    UINT code_page_ = 0;
};

TEST_F(ErrorStream, LettersAndBoxCharactersShowAsTheirGlyphs) {
    rt::ErrorStream& err = rt::process_error_stream();
    err.write("\r");
    probe::ActiveBuffer buffer;
    const COORD at = probe::info(buffer.handle()).dwCursorPosition;
    err.write("Caf\xc3"); // the first byte of the letter only
    err.write("\xa9 \xe2\x94\x82 L\xc3\xa2mpada");
    EXPECT_EQ(probe::text(buffer.handle(), at.Y, 0, 14), L"Caf\u00e9 \u2502 L\u00e2mpada");
    err.write("\n");
}

} // namespace
