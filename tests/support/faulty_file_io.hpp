// A file layer that passes every call to another one and makes chosen calls
// fail the way a full or broken disk makes them fail: with the code the
// operator is shown for that failure (dos_codes.hpp: the disk is full, a
// write or read fault), which is the same on every platform, and beside it
// the system's error the platform's layer reports with that code (on POSIX
// ENOSPC for a full disk, EIO for a fault; on Windows the code itself; none
// for a code the layer never gives, such as a lost connection on POSIX),
// or (for writes) by moving only part of the bytes. A test hands it to the run or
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
#include <vector>

namespace testing_support {

class FaultyFileIo final : public rt::FileIo {
  public:
    // Stat is the open file's, StatName a name's.
    enum class Op { Open, Stat, Read, Write, SyncData, Sync, Close, List, StatName };
    static constexpr int kOps = 9;
    // Number of calls a fault lasts: `times` calls from now, or every call.
    static constexpr int kAlways = -1;

    explicit FaultyFileIo(std::shared_ptr<rt::FileIo> inner = rt::platform_file_io());

    // The next `times` calls of `op` fail with the shown code `code` (and
    // its system error), and move nothing.
    void fail(Op op, int code, int times = 1);
    // The next `times` writes write only the first half of their bytes and
    // report that count, with no error.
    void short_write(int times = 1);
    // The connection to the server the files lie on is lost, as when a
    // network share goes away: every file open now is closed underneath
    // (the server has dropped it, so that others may open, replace or
    // remove it) and fails each later call with `code`; files opened from
    // now on work.
    void lose_connection(int code);
    // Every fault off.
    void heal();
    // Calls of `op` seen so far, failed ones included.
    int calls(Op op) const;

    rt::OpenedFile open(const std::string& path, rt::OpenMode mode) override;
    rt::StatResult stat(const std::string& path) override;
    rt::FolderListing list(const std::string& folder) override;

    // What the layer and its open files share: the faults armed.
    struct Faults {
        // Counts the call; the failure to fail it with, or none.
        rt::FileError take(Op op);
        // Counts a write; true when it is to be cut short.
        bool cut_write();

        struct Fault {
            rt::FileError error;
            int times = 0; // 0: off
        };
        // Registers an open file of the layer below, and forgets it; the
        // failure its calls fail with once its connection is lost, or none.
        void opened(rt::File* file);
        void closed(rt::File* file);
        rt::FileError lost(rt::File* file);

        mutable std::mutex mutex;
        std::vector<rt::File*> live;
        std::vector<rt::File*> dead;
        rt::FileError lost_error;
        std::array<Fault, kOps> faults{};
        std::array<int, kOps> calls{};
        int short_writes = 0;
    };

  private:
    std::shared_ptr<rt::FileIo> inner_;
    std::shared_ptr<Faults> faults_;
};

} // namespace testing_support
