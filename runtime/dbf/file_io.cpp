// The table files through POSIX calls. Interrupted calls are repeated here,
// so that a signal arriving during a write is not taken for a failure.
#include "dbf/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

IoResult done(std::int64_t v) { return IoResult{v, v < 0 ? errno : 0}; }

template <class F> std::int64_t again(F call) {
    for (;;) {
        auto r = static_cast<std::int64_t>(call());
        if (r >= 0 || errno != EINTR) return r;
    }
}

class PosixFileIo final : public FileIo {
  public:
    IoResult open(const std::string& path, bool writable) override {
        int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
        return done(again([&] { return ::open(path.c_str(), flags); }));
    }
    IoResult size(int fd) override {
        struct stat st {};
        if (::fstat(fd, &st) != 0) return IoResult{0, errno};
        return IoResult{static_cast<std::int64_t>(st.st_size), 0};
    }
    IoResult lock(int fd, bool exclusive) override {
        int op = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        return done(again([&] { return ::flock(fd, op); }));
    }
    IoResult unlock(int fd) override { return done(again([&] { return ::flock(fd, LOCK_UN); })); }
    IoResult pread(int fd, void* buf, std::size_t n, std::int64_t offset) override {
        return done(again([&] { return ::pread(fd, buf, n, static_cast<off_t>(offset)); }));
    }
    IoResult pwrite(int fd, const void* buf, std::size_t n, std::int64_t offset) override {
        return done(again([&] { return ::pwrite(fd, buf, n, static_cast<off_t>(offset)); }));
    }
    IoResult fsync(int fd) override { return done(again([&] { return ::fsync(fd); })); }
    IoResult close(int fd) override {
        // Never repeated: on Linux the descriptor is gone even when close
        // reports EINTR, and closing it again could close someone else's.
        return done(::close(fd));
    }
};

} // namespace

std::shared_ptr<FileIo> posix_file_io() {
    static const std::shared_ptr<FileIo> io = std::make_shared<PosixFileIo>();
    return io;
}

} // namespace rt
