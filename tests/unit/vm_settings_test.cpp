// The on/off settings: SET() and __SETCENTURY() read a value the same way.
#include "vm/set_functions.hpp"
#include "vm/settings.hpp"
#include "vm/vm.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    const char* name;
    rt::Value value;
    std::optional<bool> means; // nothing: the setting keeps its state
};

const Case kCases[] = {
    {"upper ON", rt::Value("ON"), true},
    {"lower on", rt::Value("on"), true},
    {"mixed oFf", rt::Value("oFf"), false},
    {"blanks around", rt::Value("  on "), true},
    {"tab before", rt::Value("\tOFF"), false},
    {"a longer word", rt::Value("ONE"), std::nullopt},
    {"a blank inside", rt::Value("O N"), std::nullopt},
    {"empty text", rt::Value(""), std::nullopt},
    {"true", rt::Value(true), true},
    {"false", rt::Value(false), false},
    {"a number", rt::Value::of(1), std::nullopt},
    {"nothing", rt::Value(), std::nullopt},
};

TEST(OnOffSetting, SetAndSetCenturyAgreeOnEveryValue) {
    for (const Case& c : kCases) {
        rt::Vm vm;
        // Starts opposite to the state the value means, so that a change shows.
        const bool start = !c.means.value_or(false);
        rt::SET(rt::set::Deleted, rt::Value(start));
        rt::SETCENTURY(rt::Value(start));

        EXPECT_EQ(rt::on_off(c.value), c.means) << c.name;
        EXPECT_EQ(rt::SET(rt::set::Deleted, c.value).logical(), start) << c.name;
        EXPECT_EQ(vm.settings().on(rt::set::Deleted), c.means.value_or(start)) << c.name;
        EXPECT_EQ(rt::SETCENTURY(c.value), start) << c.name;
        EXPECT_EQ(vm.settings().century(), c.means.value_or(start)) << c.name;
        EXPECT_EQ(vm.settings().date_format(), c.means.value_or(start) ? "MM/DD/YYYY" : "MM/DD/YY")
            << c.name;
    }
}

} // namespace
