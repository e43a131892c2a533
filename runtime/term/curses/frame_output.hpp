// One frame, one write. ncurses hands the terminal every line of a repaint
// as a write of its own (it flushes at each cursor move), and on a
// pseudo-terminal each write costs the writer about as much as sending a
// whole frame at once: the reader is woken for every one. While a FrameOutput
// lives, what the process writes to its descriptor (the terminal's, standard
// output) is kept instead; its end sends the kept bytes in one write.
//
// The bytes are caught at the program's link: every executable that links the
// curses driver is linked with its calls of write() going through this layer
// (see the driver's CMakeLists entry). That reaches ncurses when it is linked
// from its static archive, which is how the program is built; a shared
// ncurses writes past it, and a repaint then goes out line by line as before.
//
// Invariants: only the one descriptor is kept, and only while a FrameOutput
// lives; every other write, the signal handler's included, goes straight
// through; nothing kept is reordered, and the end sends it all (a short
// write continues, an interrupted one is retried) before any later write can
// pass; only a descriptor that fails (the terminal is gone) loses the rest,
// as it does when ncurses writes itself. At most one FrameOutput lives at a
// time.
#pragma once

namespace rt::curses {

class FrameOutput {
  public:
    explicit FrameOutput(int fd);
    ~FrameOutput();
    FrameOutput(const FrameOutput&) = delete;
    FrameOutput& operator=(const FrameOutput&) = delete;
};

} // namespace rt::curses
