// A file layer that passes every call to another one and makes chosen calls
// fail the way a full or broken disk makes them fail: with the code the
// operator is shown for that failure (dos_codes.hpp: the disk is full, a
// write or read fault), which is the same on every platform, or (for
// writes) by moving only part of the bytes. A test hands it to the run or
// the workspace in place of the platform's layer; the faults can be armed
// after the table is open, and reach the files already open.
//
// A failing close still releases the file underneath, as the operating
// system does; a short write really writes its first half, so that what
// the driver makes of a torn write can be seen in the file.
#pragma once

#include "dbf/file_io.hpp"

#include <array>
#include <memory>
#include <mutex>

namespace testing_support {

class FaultyFileIo final : public rt::FileIo {
  public:
    // Stat is the open file's, StatName a name's.
    enum class Op { Open, Stat, Read, Write, FlushData, Flush, Close, List, StatName };
    static constexpr int kOps = 9;
    // Number of calls a fault lasts: `times` calls from now, or every call.
    static constexpr int kAlways = -1;

    explicit FaultyFileIo(std::shared_ptr<rt::FileIo> inner = rt::platform_file_io());

    // The next `times` calls of `op` fail with the shown code `code`, and
    // move nothing.
    void fail(Op op, int code, int times = 1);
    // The next `times` writes write only the first half of their bytes and
    // report that count, with no error.
    void short_write(int times = 1);
    // Every fault off.
    void heal();
    // Calls of `op` seen so far, failed ones included.
    int calls(Op op) const;

    rt::OpenedFile open(const std::string& path, rt::OpenMode mode) override;
    rt::StatResult stat(const std::string& path) override;
    rt::FolderListing list(const std::string& folder) override;

    // What the layer and its open files share: the faults armed.
    struct Faults {
        // Counts the call; the code to fail it with, or 0.
        int take(Op op);
        // Counts a write; true when it is to be cut short.
        bool cut_write();

        struct Fault {
            int error = 0;
            int times = 0; // 0: off
        };
        mutable std::mutex mutex;
        std::array<Fault, kOps> faults{};
        std::array<int, kOps> calls{};
        int short_writes = 0;
    };

  private:
    std::shared_ptr<rt::FileIo> inner_;
    std::shared_ptr<Faults> faults_;
};

} // namespace testing_support
