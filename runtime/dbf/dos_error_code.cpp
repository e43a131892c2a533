// errno to the code shown in "(DOS Error n)"; the table is in the header.
#include "dbf/dos_error_code.hpp"

#include <cerrno>

namespace rt {

int dos_error_code(FileOp op, int err) {
    const bool locking = op == FileOp::Open || op == FileOp::Lock;
    const bool writing = op == FileOp::Write || op == FileOp::Sync || op == FileOp::Close;
    if (err == 0) return 0;
    if (err == EWOULDBLOCK || err == EAGAIN || err == EBUSY || err == ETXTBSY)
        return locking ? 32 : 33;
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    // A conflicting record lock is reported as EACCES by some systems.
    case EACCES: return op == FileOp::Lock ? 32 : 5;
    case EPERM:
    case EISDIR: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EROFS: return 19;
    case ENXIO:
    case ENODEV: return 21;
    case EIO: return writing ? 29 : 30;
    case EEXIST: return 80;
    case EINVAL: return 87;
    case ENOSPC:
    case EDQUOT: return 112;
    case ENAMETOOLONG: return 206;
    case ELOOP: return dos::NameUnresolved;
    case EFBIG:
    case EOVERFLOW: return 223;
    default: return dos::GeneralFailure;
    }
}

} // namespace rt
