// The terminal driver's signal pipe: a signal this process may not catch
// (SIGKILL here; under valgrind one real-time signal) is passed over, and
// the others are still caught and reach the pipe.
#include "term/tty/signal_pipe.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

TEST(SignalPipe, PassesOverASignalThatCannotBeCaught) {
    rt::tty::SignalPipe pipe;
    ASSERT_NO_THROW(pipe.install({SIGKILL, SIGUSR1, SIGSTOP, SIGUSR2}));
    ASSERT_EQ(::raise(SIGUSR2), 0);
    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_EQ(pipe.drain(), (std::vector<int>{SIGUSR2, SIGUSR1}));
    pipe.uninstall();
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGUSR1, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the action found is put back";
}

} // namespace
