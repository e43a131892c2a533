// The runtime's own switches are taken out of the arguments, the GT switch
// among them: each build has one terminal driver.
#include "host/switches.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Switches, RuntimeSwitchesTakenOut) {
    auto s = rt::parse_switches({"//NOALERT", "abc", "--hb:gtcrs", "//INFO", "x"});
    EXPECT_TRUE(s.noalert);
    EXPECT_EQ(s.args, (std::vector<std::string>{"abc", "x"}));
}

TEST(Switches, NoalertInEitherFormAndCase) {
    EXPECT_TRUE(rt::parse_switches({"--hb:noalert"}).noalert);
    EXPECT_TRUE(rt::parse_switches({"//noalert"}).noalert);
    EXPECT_FALSE(rt::parse_switches({"noalert", "/NOALERT"}).noalert);
}

} // namespace
