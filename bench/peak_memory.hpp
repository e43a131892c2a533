// The peak resident memory of a run of the program, measured in a child
// process of its own, so that what the measuring process itself holds (its
// tables, its other runs) does not count: the benchmark starts itself again
// as `SELF --child-memory DIR`, the child runs the program in DIR to its
// first frame and prints its VmHWM, and the parent reads it back.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// The KiB the child started as `self --child-memory dir` reports.
long child_peak_kib(const std::string& self, const std::filesystem::path& dir);
// In the child, after its run: this process's VmHWM in KiB on standard
// output; the exit code (1 when /proc does not tell it).
int print_peak_kib();

// The folder the tables are written into: removed at the end when the
// benchmark made it itself.
struct TempRoot {
    std::filesystem::path path;
    bool remove = false;
    ~TempRoot() {
        std::error_code ec;
        if (remove) std::filesystem::remove_all(path, ec);
    }
};

} // namespace bench
