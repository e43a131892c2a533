// The runtime's own switches are taken out of the arguments, and the terminal
// driver is chosen by the GT switch, else by HB_GT, else by the default. The
// choice is checked against made-up driver names, so that each step of that
// order gives a name no other step would.
#include "host/switches.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <string_view>

namespace {

TEST(Switches, RuntimeSwitchesTakenOut) {
    auto s = rt::parse_switches({"//NOALERT", "abc", "--hb:gtcrs", "//INFO", "x"});
    EXPECT_TRUE(s.noalert);
    EXPECT_EQ(s.driver, "CRS");
    EXPECT_EQ(s.args, (std::vector<std::string>{"abc", "x"}));
}

TEST(Switches, NoalertInEitherFormAndCase) {
    EXPECT_TRUE(rt::parse_switches({"--hb:noalert"}).noalert);
    EXPECT_TRUE(rt::parse_switches({"//noalert"}).noalert);
    EXPECT_FALSE(rt::parse_switches({"noalert", "/NOALERT"}).noalert);
}

constexpr std::array<std::string_view, 3> kKnown{"AAA", "BBB", "CCC"};
constexpr std::string_view kDefault = "BBB";

struct Choice {
    const char* what;
    std::vector<std::string> words; // the command line after the program name
    const char* hb_gt;              // nullptr: HB_GT not set
    const char* expected;
};

void PrintTo(const Choice& c, std::ostream* os) {
    *os << c.what << ": words {";
    for (const auto& w : c.words) *os << " " << w;
    *os << " }, HB_GT " << (c.hb_gt ? c.hb_gt : "unset") << ", expected " << c.expected;
}

class DriverChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(DriverChoice, PicksTheName) {
    const Choice& c = GetParam();
    EXPECT_EQ(rt::choose_driver(rt::parse_switches(c.words), c.hb_gt, kKnown, kDefault),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriverChoice,
    ::testing::Values(
        Choice{"nothing chosen", {}, nullptr, "BBB"}, Choice{"empty environment", {}, "", "BBB"},
        Choice{"environment", {}, "CCC", "CCC"},
        Choice{"environment in lower case", {}, "aaa", "AAA"},
        Choice{"environment with GT", {}, "GTCCC", "CCC"},
        Choice{"environment with gt in mixed case", {}, "gTaAa", "AAA"},
        Choice{"environment only GT", {}, "GT", "BBB"},
        Choice{"environment unknown", {}, "NOSUCH", "BBB"},
        Choice{"switch", {"//GTAAA"}, nullptr, "AAA"},
        Choice{"switch in long form and lower case", {"--hb:gtccc"}, nullptr, "CCC"},
        Choice{"switch beats environment", {"//GTCCC"}, "AAA", "CCC"},
        Choice{"later switch wins", {"//GTAAA", "//GTCCC"}, nullptr, "CCC"},
        Choice{
            "unknown switch gives the default not the environment", {"//GTNOSUCH"}, "AAA", "BBB"},
        Choice{"bare GT switch leaves the environment", {"//GT"}, "CCC", "CCC"},
        Choice{"program word is no switch", {"GTAAA"}, "CCC", "CCC"}),
    [](const ::testing::TestParamInfo<Choice>& param) {
        std::string n;
        for (const char* p = param.param.what; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

} // namespace
