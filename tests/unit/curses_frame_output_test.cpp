// A repaint leaves in one write: what the process writes to the terminal's
// descriptor while a FrameOutput lives arrives whole, in order, in one write,
// when it ends, and every other write passes at once. The descriptors are
// pipes in packet mode here, where each write arrives as a packet of its own.
#include "term/curses/frame_output.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using rt::curses::FrameOutput;

// The packets waiting on `fd`, without blocking.
std::vector<std::string> packets_on(int fd) {
    std::vector<std::string> out;
    for (;;) {
        struct pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, 0) != 1) return out;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return out;
        out.emplace_back(buf, static_cast<std::size_t>(n));
    }
}

void write_text(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

class FrameOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(out_, O_DIRECT), 0);
        ASSERT_EQ(::pipe2(other_, O_DIRECT), 0);
    }
    void TearDown() override {
        for (int fd : {out_[0], out_[1], other_[0], other_[1]}) ::close(fd);
    }
    int out_[2] = {-1, -1};    // the terminal's descriptor
    int other_[2] = {-1, -1};  // any other
};

TEST_F(FrameOutputTest, KeepsTheTerminalsWritesUntilItsEndAndSendsThemInOneWrite) {
    {
        const FrameOutput frame(out_[1]);
        write_text(out_[1], "\x1b[H");
        write_text(out_[1], "first row\r\n");
        write_text(out_[1], "second row");
        EXPECT_TRUE(packets_on(out_[0]).empty()) << "sent before the frame ended";
    }
    EXPECT_EQ(packets_on(out_[0]), std::vector<std::string>{"\x1b[H" "first row\r\n" "second row"});
}

TEST_F(FrameOutputTest, OtherDescriptorsAndWritesOutsideAFramePassAtOnce) {
    {
        const FrameOutput frame(out_[1]);
        write_text(other_[1], "to another descriptor");
        EXPECT_EQ(packets_on(other_[0]), std::vector<std::string>{"to another descriptor"});
    }
    write_text(out_[1], "one");
    write_text(out_[1], "two");
    EXPECT_EQ(packets_on(out_[0]), (std::vector<std::string>{"one", "two"}));
}

TEST_F(FrameOutputTest, AFrameLargerThanThePipeArrivesWholeAndInOrder) {
    // Larger than the pipe holds: the end's write is cut short and goes on
    // as the reader takes what is there.
    std::string sent;
    for (int i = 0; sent.size() < 300'000; ++i) sent += "row " + std::to_string(i) + " \x1b[K\r\n";
    std::string received;
    std::thread reader([&] {
        char buf[4096];
        while (received.size() < sent.size()) {
            const ssize_t n = ::read(out_[0], buf, sizeof buf);
            if (n <= 0) return;
            received.append(buf, static_cast<std::size_t>(n));
        }
    });
    {
        const FrameOutput frame(out_[1]);
        for (std::size_t at = 0; at < sent.size(); at += 1000)
            write_text(out_[1], sent.substr(at, 1000));
    }
    reader.join();
    EXPECT_TRUE(received == sent) << "received " << received.size() << " of " << sent.size() << " bytes";
}

} // namespace
