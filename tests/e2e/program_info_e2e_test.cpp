// --help and --version as an operator meets them: the text on standard
// output, exit code 0, and nothing done to the terminal or the folder. Each
// request is made with standard output to a pipe and once more with standard
// input on a pseudo-terminal, where not one byte may reach that terminal.
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {
namespace {

struct InfoCase {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> expected; // texts the output holds
    bool exact = false;                // the output is expected[0] exactly
};

void PrintTo(const InfoCase& c, std::ostream* os) {
    *os << "varneli";
    for (const auto& a : c.args) *os << ' ' << a;
}

const std::string kVersionLine = std::string("varneli ") + VARNELI_EXPECTED_VERSION + "\n";

const std::vector<InfoCase> kCases = {
    {"Version", {"--version"}, {kVersionLine}, true},
    {"VersionAfterARuntimeSwitch", {"//NOALERT", "--version"}, {kVersionLine}, true},
    {"Help",
     {"--help"},
     {"Usage: varneli", "ITENS.dbf", "current directory", "//NOALERT", "//GT", "man varneli",
      "\nReport a fault to "}},
    {"HelpAfterAnIgnoredArgument", {"something", "--help"}, {"Usage: varneli", "man varneli"}},
};

void expect_output(const InfoCase& c, const std::string& out) {
    if (c.exact) { EXPECT_EQ(out, c.expected.front()); }
    for (const auto& text : c.expected)
        EXPECT_NE(out.find(text), std::string::npos) << text << " in:\n" << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "an escape byte in:\n" << out;
}

bool folder_is_empty(const std::filesystem::path& dir) {
    return std::filesystem::directory_iterator(dir) == std::filesystem::directory_iterator();
}

class InfoRequest : public ::testing::TestWithParam<InfoCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(find_program(bin_)); }
    std::string bin_;
    testing_support::TempDir dir_; // no table in it: the program would otherwise stop at an alert
};

TEST_P(InfoRequest, AnsweredOnAPipe) {
    const InfoCase& c = GetParam();
    const PlainRun run = run_without_terminal(bin_, c.args, dir_.path());
    ASSERT_TRUE(run.exit_code.has_value()) << "the program waited instead of answering";
    EXPECT_EQ(*run.exit_code, 0) << run.err;
    expect_output(c, run.out);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(folder_is_empty(dir_.path())) << "the program left a file behind";
}

TEST_P(InfoRequest, LeavesTheTerminalAlone) {
    const InfoCase& c = GetParam();
    Launch l;
    l.args = c.args;
    l.cwd = dir_.path();
    l.output_to_file = true;
    PtyTerminal t(bin_, l);
    EXPECT_EQ(t.wait_exit(), 0) << t.error_output();
    expect_output(c, t.standard_output());
    EXPECT_EQ(t.bytes_received(), 0u) << "bytes reached the terminal:\n" << t.screen_text();
    EXPECT_TRUE(folder_is_empty(dir_.path())) << "the program left a file behind";
}

INSTANTIATE_TEST_SUITE_P(Args, InfoRequest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<InfoCase>& i) { return i.param.name; });

} // namespace
} // namespace e2e
