// The codes of "(DOS Error n)" that the table driver itself produces or
// compares against. They are the Windows system's own error codes, which is
// what the operator is shown on every platform: the Windows file layer
// passes the system's code on as it is, the POSIX layer maps errno to the
// same numbers (dos_error_code.hpp).
#pragma once

namespace rt::dos {
inline constexpr int FileNotFound = 2;
inline constexpr int AccessDenied = 5;
inline constexpr int WriteFault = 29; // an I/O error while writing or syncing
inline constexpr int ReadFault = 30;  // an I/O error while reading
inline constexpr int GeneralFailure = 31;
inline constexpr int SharingViolation = 32; // the file is in use
inline constexpr int HandleEof = 38;        // the file ends before the bytes asked for
// The connection to the server that holds the file went: the network path
// is not found, an unexpected network error, the network name is gone.
inline constexpr int BadNetpath = 53;
inline constexpr int UnexpectedNetError = 59;
inline constexpr int NetnameDeleted = 64;
inline constexpr int DiskFull = 112;
inline constexpr int NameUnresolved = 1921; // too many symbolic links on the way
} // namespace rt::dos
