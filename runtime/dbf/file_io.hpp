// The table driver's way to the operating system's files: open, size, a
// whole-file lock, positioned reads and writes, flush to disk and close.
// Every call reports the errno of a failure instead of throwing, so that the
// driver can turn it into the runtime error the operator answers.
//
// The interface is a seam: tests replace it (Workspace::set_file_io) to
// make a write, a flush or a close fail as a full or broken disk would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rt {

struct IoResult {
    std::int64_t value = 0;  // the descriptor, a byte count or a size
    int error = 0;           // errno of the failure; 0 on success
    bool ok() const { return error == 0; }
};

class FileIo {
  public:
    virtual ~FileIo() = default;

    // A new open file description of `path`; value is the descriptor.
    virtual IoResult open(const std::string& path, bool writable) = 0;
    // Size of the open file in bytes.
    virtual IoResult size(int fd) = 0;
    // A whole-file advisory lock that belongs to the open file description
    // (flock): exclusive or shared, never waiting. EWOULDBLOCK when another
    // open file description holds a lock that conflicts.
    virtual IoResult lock(int fd, bool exclusive) = 0;
    virtual IoResult unlock(int fd) = 0;
    // Reads or writes up to `n` bytes at `offset`; value is the count moved,
    // which may be short (0 for a read at the end of the file).
    virtual IoResult pread(int fd, void* buf, std::size_t n, std::int64_t offset) = 0;
    virtual IoResult pwrite(int fd, const void* buf, std::size_t n, std::int64_t offset) = 0;
    virtual IoResult fsync(int fd) = 0;
    // Releases the descriptor, also when it reports an error.
    virtual IoResult close(int fd) = 0;
};

// The operating system's own files.
std::shared_ptr<FileIo> posix_file_io();

} // namespace rt
