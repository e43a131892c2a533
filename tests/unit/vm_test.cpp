// Routines by name, private variables with dynamic scope, the call trace.
#include "vm/exit.hpp"
#include "vm/vm.hpp"

#include "support/callback_chain.hpp"

#include <gtest/gtest.h>

namespace {

// Drives a Vm through routines registered as lambdas: lookup and calls by name, privates that live
// as long as the call that made them, errors for unknown names, and the call frames. Each test has
// a Vm of its own. The lambdas capture it and the test's locals by reference and run inside
// vm.call, so whatever they record can be checked as soon as the call returns.
TEST(Symbols, FoundByTrimmedUpperCaseName) {
    rt::Vm vm;
    int calls = 0;
    vm.register_routine("F_VOR", [&](const rt::Args& a) {
        ++calls;
        return rt::Value::of(static_cast<std::int64_t>(a.size()));
    });
    ASSERT_NE(vm.find_routine("  f_vor "), nullptr);
    // A name one letter short finds nothing: the whole name must match.
    EXPECT_EQ(vm.find_routine("f_vo"), nullptr);
    EXPECT_EQ(vm.call("f_vor", {rt::Value::of(0), rt::Value::of(1)}).number().as_integer(), 2);
    // Looking the routine up does not run it, so the one call counts.
    EXPECT_EQ(calls, 1);
}

TEST(Privates, VisibleToCalleesAndReleasedOnReturn) {
    rt::Vm vm;
    vm.register_routine("INNER", [&](const rt::Args&) {
        // Sees the caller's private and shadows nothing by assigning it.
        rt::Value* v = vm.memvar("m_campo");
        // The ASSERT macros leave with a plain return, which does not compile in a lambda that
        // returns a Value.
        EXPECT_NE(v, nullptr);
        vm.assign("M_CAMPO", rt::Value("changed"));
        // No M_NEW is in sight, so the assignment makes one, private to INNER.
        vm.assign("M_NEW", rt::Value("inner's own"));
        return rt::Value();
    });
    vm.register_routine("OUTER", [&](const rt::Args&) {
        vm.private_create("M_CAMPO", rt::Value("COD"));
        vm.call("INNER", {});
        EXPECT_EQ(vm.memvar("M_CAMPO")->string(), "changed");
        EXPECT_EQ(vm.memvar("M_NEW"), nullptr) << "a private dies with the routine that made it";
        return rt::Value();
    });
    vm.call("OUTER", {});
    EXPECT_EQ(vm.memvar("M_CAMPO"), nullptr);
    ASSERT_NE(vm.memvar("GETLIST"), nullptr) << "GETLIST is public from the start";
    EXPECT_TRUE(vm.memvar("GETLIST")->is_array());
}

TEST(Privates, InnerPrivateShadowsAndUncovers) {
    rt::Vm vm;
    vm.register_routine("INNER", [&](const rt::Args&) {
        // Creates a second X where an assignment would have changed the caller's; the outer one
        // shows again once INNER returns.
        vm.private_create("X", rt::Value("inner"));
        EXPECT_EQ(vm.read_name("x").string(), "inner");
        return rt::Value();
    });
    vm.register_routine("OUTER", [&](const rt::Args&) {
        vm.private_create("X", rt::Value("outer"));
        vm.call("INNER", {});
        EXPECT_EQ(vm.read_name("X").string(), "outer");
        return rt::Value();
    });
    vm.call("OUTER", {});
}

TEST(Names, UnknownNameRaisesVariableDoesNotExistWithRetry) {
    rt::Vm vm;
    std::vector<rt::Error> seen;
    rt::set_error_handler([&](const rt::Error& e) {
        seen.push_back(e);
        // The first error supplies the variable and asks for a retry, so the same read runs again
        // and finds it.
        if (seen.size() == 1) {
            vm.public_create("LATER", rt::Value("now here"));
            return rt::Recovery::Retry;
        }
        // Reached only if the retry fails too; asking for another could go on without end.
        return rt::Recovery::Default;
    });
    EXPECT_EQ(vm.read_name("later").string(), "now here");
    ASSERT_EQ(seen.size(), 1u);
    // The message gives the name in upper case although it was read as "later".
    EXPECT_EQ(seen[0].text(), "Error BASE/1003  Variable does not exist: LATER");
    EXPECT_TRUE(seen[0].can_retry);
    EXPECT_FALSE(seen[0].can_default);
}

TEST(CallStack, TraceInnermostFirstWithPositions) {
    rt::Vm vm;
    std::vector<std::string> trace;
    // The trace is taken inside the innermost callback, while the frames are still there; after
    // the call they are gone.
    testing_support::register_callback_chain(vm, [&] { trace = vm.trace(); });
    vm.call("MAIN", {});
    EXPECT_EQ(trace, (std::vector<std::string>{"Called from F_VOR(37)  ", "Called from DBEDIT(0)  ",
                                               "Called from MAIN(12)  "}));
    EXPECT_TRUE(vm.frames().empty());
}

TEST(CallStack, PcountCountsThePassedArguments) {
    rt::Vm vm;
    std::vector<std::int64_t> counts;
    vm.register_routine("F_VOR_MSG", [&](const rt::Args&) {
        // Asked from inside the routine, since the count belongs to the call that is running.
        counts.push_back(rt::PCOUNT().number().as_integer());
        return rt::Value();
    });
    vm.call("F_VOR_MSG", {});
    vm.call("F_VOR_MSG", {rt::Value("x")});
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 1}));
}

} // namespace
