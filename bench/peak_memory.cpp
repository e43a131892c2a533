// The child process that measures a run's peak memory.
#include "peak_memory.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// Runs the program at `self` again in a child whose standard output is a pipe, and parses the
// number that print_peak_kib writes there.
long child_peak_kib(const std::string& self, const std::filesystem::path& dir) {
    int p[2];
    if (::pipe(p) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(p[1], 1);
        ::close(p[0]);
        ::execl(self.c_str(), self.c_str(), "--child-memory", dir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(p[1]);
    // Reading up to end of file needs the parent's own write end closed first. Waiting for the
    // child comes after, so a full pipe cannot block it.
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(p[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    ::close(p[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A failed exec ends up here too, as exit code 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("memory child failed");
    return std::stol(out);
}

int print_peak_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) {
            // The number starts after the six characters of the label; strtol skips the blanks and
            // stops at the unit.
            std::printf("%ld\n", std::strtol(line.c_str() + 6, nullptr, 10));
            return 0;
        }
    return 1;
}

} // namespace bench
