// The one table that turns a POSIX errno into the operating-system code the
// operator sees in "(DOS Error n)": the code the same failure has on the
// system the table files and their error texts come from. Every file
// operation of the POSIX layer goes through it, so a code means the same
// thing whichever call failed.
//
// The table (errno -> code, and what the code says):
//   ENOENT                      2    file not found
//   ENOTDIR                     3    path (a folder of it) not found
//   EMFILE, ENFILE              4    too many open files
//   EACCES, EPERM, EISDIR       5    access denied (EACCES while locking: 32)
//   EBADF                       6    invalid handle
//   ENOMEM                      8    not enough memory
//   EROFS                       19   the medium is write-protected
//   ENXIO, ENODEV               21   the device is not ready
//   EIO                         29   write fault (write, sync, close)
//                               30   read fault (open, size, read)
//   EWOULDBLOCK (EAGAIN), EBUSY, ETXTBSY
//                               32   in use by another process (open, lock)
//                               33   a lock keeps the bytes out (read, write)
//   EEXIST                      80   the file exists
//   EINVAL                      87   invalid parameter
//   ENOSPC, EDQUOT              112  disk full (or quota used up)
//   ENAMETOOLONG                206  file name too long
//   ELOOP                       1921 the name cannot be resolved (a loop of
//                                    symbolic links)
//   EFBIG, EOVERFLOW            223  file too large
//   anything else               31   general failure of the device
// A successful call is 0. Only the POSIX build has this table.
#pragma once

#include "dbf/dos_codes.hpp"

namespace rt {

// The operation that failed, where the same errno means different things.
enum class FileOp { Open, Lock, Size, Read, Write, Sync, Close };

int dos_error_code(FileOp op, int err);

} // namespace rt
