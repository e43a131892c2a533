// The table driver's way to the operating system's files: an open that
// also takes the table's locks, the size, positioned reads and writes, two
// flushes to disk and close. The interface is a seam: tests replace it
// (Workspace::set_file_io) to make a call fail as a full or broken disk
// would, and each platform has a layer of its own behind it.
//
// The contract every layer keeps:
// - no call throws; a failure comes back in IoResult.error as the code the
//   operator is shown in "(DOS Error n)": on POSIX the errno mapped through
//   the one table of dos_error_code.hpp, on Windows the system's own error
//   code as it is. 0 is success. Above the seam nothing sees errno;
// - open(path, {writable, exclusive}) opens the file and takes its locks in
//   the same step, never waiting: exclusive keeps out every other open of
//   the file that takes a lock of any kind (on POSIX a whole-file flock and
//   a whole-file write lock of the open file description, so that programs
//   using either kind of lock are kept out); not exclusive takes the shared
//   (read) form of both. A conflict is code 32 and nothing stays open.
//   Closing releases the locks; there is no other way to drop them;
// - pread and pwrite move up to n bytes at an offset and may move fewer (a
//   read at the end of the file moves 0); pwrite may extend the file, so
//   the caller checks size() first where it must not;
// - flush_data returns once the bytes written so far are on the disk (what
//   is needed to read them back after a power cut); flush also brings the
//   file's metadata there;
// - close releases the descriptor also when it reports an error.
#pragma once

#include "dbf/dos_codes.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rt {

struct IoResult {
    std::int64_t value = 0;  // the descriptor, a byte count or a size
    int error = 0;           // the code shown as "(DOS Error n)"; 0 on success
    bool ok() const { return error == 0; }
};

struct OpenMode {
    bool writable = false;
    bool exclusive = false;
};

class FileIo {
  public:
    virtual ~FileIo() = default;

    // A new open file description of `path`, locked as `mode` says; value
    // is the descriptor.
    virtual IoResult open(const std::string& path, OpenMode mode) = 0;
    // Size of the open file in bytes.
    virtual IoResult size(int fd) = 0;
    virtual IoResult pread(int fd, void* buf, std::size_t n, std::int64_t offset) = 0;
    virtual IoResult pwrite(int fd, const void* buf, std::size_t n, std::int64_t offset) = 0;
    virtual IoResult flush_data(int fd) = 0;
    virtual IoResult flush(int fd) = 0;
    virtual IoResult close(int fd) = 0;
};

// The operating system's own files, through the layer of the platform the
// program is built for.
std::shared_ptr<FileIo> platform_file_io();

} // namespace rt
