// The table driver's one door to the operating system's files. FileIo is
// the file system: it opens a file (taking the table's locks in the same
// step), tells what a name is, and lists a folder. File is one open file,
// owning its handle: reads and writes at 64-bit offsets, two syncs to
// disk, what the open file is, and close. Each platform has a layer of its
// own behind the two; the run hands the layer to the workspace (through its
// configuration), and tests hand in counting or fault-injecting layers
// that pass the calls on to the platform's.
//
// The contract every layer keeps:
// - no call throws; a failure comes back in its result's `error`: the
//   code the operator is shown in "(DOS Error n)" (on POSIX the errno
//   mapped through the one table of dos_error_code.hpp, on Windows the
//   system's own error code as it is), and beside it the system's own
//   error as the call got it (the errno; the GetLastError() value), 0
//   where no system call failed (a refusal of the layer's own).
//   A code of 0 is success. Above the seam nothing sees a handle or reads
//   errno: the system's error goes up as that number, for a maintainer
//   (system_error_words), never to the operator;
// - open(path, {writable, exclusive}) opens the file and takes its locks in
//   the same step, never waiting: exclusive keeps out every other open of
//   the file that takes a lock of any kind (on POSIX a whole-file flock and
//   a whole-file write lock of the open file description, so that programs
//   using either kind of lock are kept out); not exclusive takes the shared
//   (read) form of both. A conflict is code 32 and nothing stays open.
//   (The Windows layer tries an open or a write that another program's
//   moment with the file refused again quietly for about 2.5 s first; the
//   locks it meets there are not only the program's own.)
//   Closing releases the locks; there is no other way to drop them;
// - read and write move up to n bytes at an offset and may move fewer (a
//   read at the end of the file moves 0); write may extend the file, so the
//   caller checks the size first where it must not;
// - sync_data returns once the bytes written so far are on the disk (what
//   is needed to read them back after a power cut); sync also brings the
//   file's metadata there;
// - stat tells the file's identity (device and file number), its link count
//   and size, for an open file and for a name, so that a caller can see
//   whether the name still leads to the file it holds; others_kept_out
//   tells when it cannot help but do so (a Windows exclusive open: no
//   sharing at all), so that the caller need not look;
// - close releases the handle also when it reports an error; a File that is
//   destroyed open is closed then, its error unheard. Every call after
//   close fails.
#pragma once

#include "dbf/dos_codes.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// How a call failed: the code the operator is shown, and the system's own
// error behind it.
struct FileError {
    int code = 0;   // shown as "(DOS Error n)"; 0: the call succeeded
    int system = 0; // errno on POSIX, GetLastError() on Windows; 0: none
    bool failed() const { return code != 0; }
};

struct IoResult {
    std::int64_t value = 0; // a byte count
    FileError error;
    bool ok() const { return !error.failed(); }
};

struct FileStat {
    std::uint64_t device = 0; // with `file`, the same pair for the same file
    std::uint64_t file = 0;   // the file's number on its device
    std::uint64_t links = 0;  // names that lead to it; 0 once it is removed
    std::int64_t size = 0;    // in bytes
};

struct StatResult {
    FileStat stat;
    FileError error;
    bool ok() const { return !error.failed(); }
};

struct OpenMode {
    bool writable = false;
    bool exclusive = false;
};

class File {
  public:
    virtual ~File() = default;

    virtual IoResult read(void* buf, std::size_t n, std::int64_t offset) = 0;
    virtual IoResult write(const void* buf, std::size_t n, std::int64_t offset) = 0;
    virtual IoResult sync_data() = 0;
    virtual IoResult sync() = 0;
    virtual StatResult stat() = 0;
    // True when the system lets no other open of the file in while this
    // one lasts (not only other lockers): then no other program can
    // replace, remove, cut or write the file under its holder.
    virtual bool others_kept_out() const = 0;
    virtual IoResult close() = 0;
};

struct OpenedFile {
    std::unique_ptr<File> file; // null on failure
    FileError error;
    bool ok() const { return !error.failed(); }
};

struct FolderListing {
    std::vector<std::string> names; // every entry, in no particular order
    FileError error;
    bool ok() const { return !error.failed(); }
};

class FileIo {
  public:
    virtual ~FileIo() = default;

    // A new open of `path`, locked as `mode` says.
    virtual OpenedFile open(const std::string& path, OpenMode mode) = 0;
    // What `path` leads to now (the file a link leads to, not the link).
    virtual StatResult stat(const std::string& path) = 0;
    // The names in `folder` ("." and ".." left out).
    virtual FolderListing list(const std::string& folder) = 0;
};

// The operating system's own files, through the layer of the platform the
// program is built for.
std::shared_ptr<FileIo> platform_file_io();

// The platform's own words for its error `system` (a FileError's), with
// the number, as a maintainer looks it up: "errno 28 ENOSPC: No space left
// on device" on POSIX, "Windows error 112: There is not enough space on the
// disk." on Windows; "" for 0.
std::string system_error_words(int system);

} // namespace rt
