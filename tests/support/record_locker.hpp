// A second program that uses POSIX record locks on a file (python3 with
// fcntl.lockf), run as a child process: one script holds a lock until the
// object goes, the other tries locks and reports what it got. What both
// show is whether programs of that kind are kept out of the table.
#pragma once

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

class RecordLocker {
  public:
    // Holds a write lock on one byte of the file until the object goes;
    // writes "held" once it has it.
    static constexpr const char* kHoldOneByte = "import fcntl,sys\n"
                                                "f=open(sys.argv[1],\"r+b\")\n"
                                                "fcntl.lockf(f,fcntl.LOCK_EX|fcntl.LOCK_NB,1,40)\n"
                                                "print(\"held\",flush=True)\n"
                                                "sys.stdin.read()\n";
    // Tries a write lock on the whole file and on one byte, without
    // waiting; writes "got" or "refused" for each.
    static constexpr const char* kTryLocks =
        "import fcntl,sys\n"
        "f=open(sys.argv[1],\"r+b\")\n"
        "def t(n,s):\n"
        "  try:\n"
        "    fcntl.lockf(f,fcntl.LOCK_EX|fcntl.LOCK_NB,n,s); return \"got\"\n"
        "  except OSError: return \"refused\"\n"
        "print(t(0,0),t(1,40),flush=True)\n";

    // Runs `script` with `path` as argv[1]; it ends when its standard
    // input closes (when the object goes).
    RecordLocker(const std::string& path, const char* script) {
        int to_child[2], from_child[2];
        if (::pipe(to_child) != 0) return;
        if (::pipe(from_child) != 0) {
            ::close(to_child[0]);
            ::close(to_child[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(to_child[0], 0);
            ::dup2(from_child[1], 1);
            ::close(to_child[1]);
            ::close(from_child[0]);
            ::execl("/usr/bin/python3", "python3", "-c", script, path.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(to_child[0]);
        ::close(from_child[1]);
        in_ = to_child[1];
        out_ = from_child[0];
    }
    ~RecordLocker() {
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    RecordLocker(const RecordLocker&) = delete;
    RecordLocker& operator=(const RecordLocker&) = delete;

    // The first line the program writes ("" when it wrote none).
    std::string line() {
        std::string s;
        char c;
        while (out_ >= 0 && ::read(out_, &c, 1) == 1 && c != '\n') s += c;
        return s;
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};

} // namespace testing_support
