// The table files through POSIX calls. Interrupted calls are repeated here,
// so that a signal arriving during a write is not taken for a failure, and
// every errno leaves this file as its code from the one table.
#include "dbf/file_io.hpp"

#include "dbf/dos_error_code.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

IoResult done(FileOp op, std::int64_t v) { return IoResult{v, v < 0 ? dos_error_code(op, errno) : 0}; }

template <class F> std::int64_t again(F call) {
    for (;;) {
        auto r = static_cast<std::int64_t>(call());
        if (r >= 0 || errno != EINTR) return r;
    }
}

// Both kinds of whole-file lock, never waiting. The record lock belongs to
// the open file description (not to the process), like flock, so that it
// lives exactly as long as the descriptor and a second open of the same
// file in this process is kept out too. A write lock needs a descriptor
// opened for writing: an exclusive open that only reads takes the read
// lock, which still keeps every writer out.
int take_locks(int fd, OpenMode mode) {
    if (again([&] { return ::flock(fd, (mode.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB); }) != 0) return errno;
    struct flock whole {};
    whole.l_type = static_cast<short>(mode.exclusive && mode.writable ? F_WRLCK : F_RDLCK);
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;  // to the end of the file, however far it grows
    if (again([&] { return ::fcntl(fd, F_OFD_SETLK, &whole); }) != 0) return errno;
    return 0;
}

class PosixFileIo final : public FileIo {
  public:
    IoResult open(const std::string& path, OpenMode mode) override {
        int flags = (mode.writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
        const std::int64_t fd = again([&] { return ::open(path.c_str(), flags); });
        if (fd < 0) return done(FileOp::Open, fd);
        if (int err = take_locks(static_cast<int>(fd), mode)) {
            ::close(static_cast<int>(fd));
            return IoResult{-1, dos_error_code(FileOp::Lock, err)};
        }
        return IoResult{fd, 0};
    }
    IoResult size(int fd) override {
        struct stat st {};
        if (::fstat(fd, &st) != 0) return IoResult{0, dos_error_code(FileOp::Size, errno)};
        return IoResult{static_cast<std::int64_t>(st.st_size), 0};
    }
    IoResult pread(int fd, void* buf, std::size_t n, std::int64_t offset) override {
        return done(FileOp::Read, again([&] { return ::pread(fd, buf, n, static_cast<off_t>(offset)); }));
    }
    IoResult pwrite(int fd, const void* buf, std::size_t n, std::int64_t offset) override {
        return done(FileOp::Write, again([&] { return ::pwrite(fd, buf, n, static_cast<off_t>(offset)); }));
    }
    IoResult flush_data(int fd) override {
        return done(FileOp::Flush, again([&] { return ::fdatasync(fd); }));
    }
    IoResult flush(int fd) override { return done(FileOp::Flush, again([&] { return ::fsync(fd); })); }
    IoResult close(int fd) override {
        // Never repeated: on Linux the descriptor is gone even when close
        // reports EINTR, and closing it again could close someone else's.
        // The locks go with it.
        return done(FileOp::Close, ::close(fd));
    }
};

} // namespace

std::shared_ptr<FileIo> platform_file_io() {
    static const std::shared_ptr<FileIo> io = std::make_shared<PosixFileIo>();
    return io;
}

} // namespace rt
