// A FileIo that passes every call to another one and makes chosen calls fail
// the way a full or broken disk makes them fail: with the code the
// operator is shown for that failure (dos_codes.hpp: the disk is full, a
// write or read fault), which is the same on every platform, or (for
// writes) by moving only part of the bytes. Used by tests through
// Workspace::set_file_io; the faults can be armed after the table is open.
//
// A failing close still releases the descriptor underneath, as the
// operating system does; a short write really writes its first half, so
// that what the driver makes of a torn write can be seen in the file.
#pragma once

#include "dbf/file_io.hpp"

#include <array>
#include <mutex>

namespace rt {

class FaultyFileIo final : public FileIo {
  public:
    enum class Op { Open, Size, Read, Write, FlushData, Flush, Close };
    static constexpr int kOps = 7;
    // Number of calls a fault lasts: `times` calls from now, or every call.
    static constexpr int kAlways = -1;

    explicit FaultyFileIo(std::shared_ptr<FileIo> inner = platform_file_io());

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
    // Bytes the reads have moved so far.
    std::int64_t bytes_read() const;

    IoResult open(const std::string& path, OpenMode mode) override;
    IoResult size(int fd) override;
    IoResult pread(int fd, void* buf, std::size_t n, std::int64_t offset) override;
    IoResult pwrite(int fd, const void* buf, std::size_t n, std::int64_t offset) override;
    IoResult flush_data(int fd) override;
    IoResult flush(int fd) override;
    IoResult close(int fd) override;

  private:
    struct Fault {
        int error = 0;
        int times = 0;  // 0: off
    };
    // Counts the call; the code to fail it with, or 0.
    int take(Op op);

    std::shared_ptr<FileIo> inner_;
    mutable std::mutex mutex_;
    std::array<Fault, kOps> faults_{};
    std::array<int, kOps> calls_{};
    int short_writes_ = 0;
    std::int64_t bytes_read_ = 0;
};

} // namespace rt
