// Alt+C at a key wait with the cancel setting on: the run is cancelled with
// the routine that waited and the routines that called it.
#include "support/headless_driver.hpp"
#include "term/keyboard.hpp"
#include "term/keys.hpp"
#include "term/terminal.hpp"
#include "vm/exit.hpp"
#include "vm/vm.hpp"

#include "support/callback_chain.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The message of the cancel that Alt+C, typed on the device, makes at a key
// read (standing, in the callback chain, at the callback's line); nothing
// when the read did not cancel.
std::optional<std::string> cancel_at_key_read(rt::HeadlessDriver& driver) {
    driver.keys({rt::key::AltC});
    try {
        rt::INKEY(0.0, rt::CallSite{testing_support::kCallbackLine});
    } catch (const rt::CancelSignal& c) { return c.message; }
    return std::nullopt;
}

TEST(Cancel, NamesTheWaitingRoutineThenItsCallers) {
    rt::Vm vm;
    rt::HeadlessDriver driver;
    rt::Terminal term(driver, vm);
    std::optional<std::string> message;
    testing_support::register_callback_chain(vm, [&] { message = cancel_at_key_read(driver); });
    vm.call("MAIN", {});
    EXPECT_EQ(message,
              "Cancelled at: F_VOR(37)\nCalled from DBEDIT(0)  \nCalled from MAIN(12)  \n");
}

TEST(Cancel, WithNoRoutineRunningTheFirstLineNamesNone) {
    rt::Vm vm;
    rt::HeadlessDriver driver;
    rt::Terminal term(driver, vm);
    EXPECT_EQ(cancel_at_key_read(driver), "Cancelled at: \n");
}

TEST(Cancel, OffTheKeyIsAnOrdinaryKey) {
    rt::Vm vm;
    rt::HeadlessDriver driver;
    rt::Terminal term(driver, vm);
    vm.settings().set(rt::set::Cancel, rt::Value(false));
    EXPECT_EQ(cancel_at_key_read(driver), std::nullopt);
    EXPECT_EQ(rt::LASTKEY(), rt::key::AltC);
}

} // namespace
