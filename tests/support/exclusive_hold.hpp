// A file held as another program holds the table it has open exclusively:
// on POSIX an open file description of its own with a whole-file flock, on
// Windows an open with no sharing. While the hold lives the table cannot be
// opened, and while the table is open the hold cannot be taken; a test uses
// it to be the other program, or to see that the table let go of its file.
#pragma once

#include <string>

namespace testing_support {

class ExclusiveHold {
  public:
    explicit ExclusiveHold(std::string path);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

    // Takes the hold when no one else has the file; true when it is held.
    bool try_take();
    bool held() const { return held_; }

  private:
    std::string path_;
    long long handle_ = -1; // the descriptor or handle, -1 for none
    bool held_ = false;
};

// True when another program could take the file now: nothing holds it.
bool free_to_hold(const std::string& path);

} // namespace testing_support
