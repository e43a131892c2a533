// The table files through POSIX calls. A PosixFile owns its descriptor.
// Interrupted calls are repeated here, so that a signal arriving during a
// write is not taken for a failure, and every errno leaves this file as its
// code from the one table, with the errno itself beside it.
#include "dbf/file_io.hpp"

#include "dbf/dos_error_code.hpp"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

FileError failure(FileOp op, int err) { return FileError{dos_error_code(op, err), err}; }

IoResult done(FileOp op, std::int64_t v) {
    return IoResult{v, v < 0 ? failure(op, errno) : FileError{}};
}

template <class F> std::int64_t again(F call) {
    for (;;) {
        auto r = static_cast<std::int64_t>(call());
        if (r >= 0 || errno != EINTR) return r;
    }
}

StatResult stat_of(const struct stat& st) {
    return StatResult{
        FileStat{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                 static_cast<std::uint64_t>(st.st_nlink), static_cast<std::int64_t>(st.st_size)},
        {}};
}

// Both kinds of whole-file lock, never waiting. The record lock belongs to
// the open file description (not to the process), like flock, so that it
// lives exactly as long as the descriptor and a second open of the same
// file in this process is kept out too. A write lock needs a descriptor
// opened for writing: an exclusive open that only reads takes the read
// lock, which still keeps every writer out.
int take_locks(int fd, OpenMode mode) {
    if (again([&] { return ::flock(fd, (mode.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB); }) != 0)
        return errno;
    struct flock whole {};
    whole.l_type = static_cast<short>(mode.exclusive && mode.writable ? F_WRLCK : F_RDLCK);
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0; // to the end of the file, however far it grows
    if (again([&] { return ::fcntl(fd, F_OFD_SETLK, &whole); }) != 0) return errno;
    return 0;
}

class PosixFile final : public File {
  public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    IoResult read(void* buf, std::size_t n, std::int64_t offset) override {
        return done(FileOp::Read,
                    again([&] { return ::pread(fd_, buf, n, static_cast<off_t>(offset)); }));
    }
    IoResult write(const void* buf, std::size_t n, std::int64_t offset) override {
        return done(FileOp::Write,
                    again([&] { return ::pwrite(fd_, buf, n, static_cast<off_t>(offset)); }));
    }
    IoResult sync_data() override {
        return done(FileOp::Sync, again([&] { return ::fdatasync(fd_); }));
    }
    IoResult sync() override {
        return done(FileOp::Sync, again([&] { return ::fsync(fd_); }));
    }
    StatResult stat() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return StatResult{{}, failure(FileOp::Size, errno)};
        // A FIFO or a device has no size to read a table by: it cannot be
        // read as one, which is a read fault that this layer finds, with no
        // system error behind it.
        if (!S_ISREG(st.st_mode)) return StatResult{{}, FileError{dos::ReadFault, 0}};
        return stat_of(st);
    }
    // The locks are advisory: a program that takes none still gets in.
    bool others_kept_out() const override { return false; }
    IoResult close() override {
        // Never repeated: on Linux the descriptor is gone even when close
        // reports EINTR, and closing it again could close someone else's.
        // The locks go with it.
        const int fd = fd_;
        fd_ = -1;
        return done(FileOp::Close, ::close(fd));
    }

  private:
    int fd_;
};

class PosixFileIo final : public FileIo {
  public:
    OpenedFile open(const std::string& path, OpenMode mode) override {
        int flags = (mode.writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
        const std::int64_t fd = again([&] { return ::open(path.c_str(), flags); });
        if (fd < 0) return OpenedFile{nullptr, failure(FileOp::Open, errno)};
        auto file = std::make_unique<PosixFile>(static_cast<int>(fd));
        if (int err = take_locks(static_cast<int>(fd), mode))
            return OpenedFile{nullptr, failure(FileOp::Lock, err)};
        return OpenedFile{std::move(file), {}};
    }
    StatResult stat(const std::string& path) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return StatResult{{}, failure(FileOp::Open, errno)};
        return stat_of(st);
    }
    FolderListing list(const std::string& folder) override {
        DIR* d = ::opendir(folder.c_str());
        if (!d) return FolderListing{{}, failure(FileOp::Open, errno)};
        FolderListing out;
        errno = 0;
        while (const dirent* e = ::readdir(d)) {
            std::string_view n = e->d_name;
            if (n != "." && n != "..") out.names.emplace_back(n);
        }
        if (errno != 0) out.error = failure(FileOp::Read, errno);
        ::closedir(d);
        return out;
    }
};

} // namespace

std::shared_ptr<FileIo> platform_file_io() {
    static const std::shared_ptr<FileIo> io = std::make_shared<PosixFileIo>();
    return io;
}

// The C library's own name and description of the errno, which, unlike
// strerror's, are the same in every locale and whichever thread asks.
std::string system_error_words(int system) {
    if (system == 0) return {};
    std::string words = "errno " + std::to_string(system);
    if (const char* name = ::strerrorname_np(system)) words += std::string(" ") + name;
    if (const char* description = ::strerrordesc_np(system))
        words += std::string(": ") + description;
    return words;
}

} // namespace rt
