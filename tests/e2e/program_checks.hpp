// What every end-to-end test checks of the program it starts: that the
// binary VARNELI_BIN names is there, what the status line on the screen's
// last row and a run of cells say, and the exit code the program ended
// with. A failed check tells what was found, with the screen and the error
// stream, which say why.
#pragma once

#include "e2e/pty_terminal.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// Sets `bin` to the program under test: ASSERT_TRUE(find_program(bin)).
inline ::testing::AssertionResult find_program(std::string& bin) {
    bin = varneli_binary();
    if (bin.empty())
        return ::testing::AssertionFailure() << "VARNELI_BIN names the program under test";
    if (!std::filesystem::exists(bin))
        return ::testing::AssertionFailure() << bin << " does not exist";
    return ::testing::AssertionSuccess();
}

// The last row's text without the blanks that centre it.
inline std::string status_line(const PtyTerminal& t) {
    const std::string s = t.row_text(t.rows() - 1);
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The text of `n` screen cells from (row, col), UTF-8.
inline std::string cells(const PtyTerminal& t, int row, int col, int n) {
    std::string s;
    for (int c = col; c < col + n; ++c) s += t.cell(row, c).text;
    return s;
}

namespace detail {
inline ::testing::AssertionResult exit_code_is(const std::optional<int>& got, int wanted) {
    if (got == wanted) return ::testing::AssertionSuccess();
    ::testing::AssertionResult f = ::testing::AssertionFailure();
    if (got)
        f << "ended with exit code " << *got;
    else
        f << "still running at the limit";
    return f << ", wanted exit code " << wanted;
}
} // namespace detail

// Waits for the program in the terminal to end; true when it ended with `code`.
inline ::testing::AssertionResult ended_with(PtyTerminal& t, int code) {
    ::testing::AssertionResult r = detail::exit_code_is(t.wait_exit(), code);
    if (!r) r << "\nscreen:\n" << t.screen_text() << "error stream:\n" << t.error_output();
    return r;
}

// True when the run without a terminal ended by itself with `code`.
inline ::testing::AssertionResult ended_with(const PlainRun& run, int code) {
    ::testing::AssertionResult r = detail::exit_code_is(run.exit_code, code);
    if (!r) r << "\nerror stream:\n" << run.err;
    return r;
}

} // namespace e2e
