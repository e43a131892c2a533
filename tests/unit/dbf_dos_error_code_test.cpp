// The one table from errno to the code the operator reads in
// "(DOS Error n)": every row, for every operation where the row depends on
// it, and the way each failing call of the file layer shows it.
#include "dbf/dos_error_code.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

namespace {

using rt::FileOp;

// The code can depend on the call as well as on the errno, so a row names both. EACCES is 5 when
// an open fails but 32 when a lock does, and EIO is 29 on Write, Sync and Close but 30 on Read,
// Open and Size.
struct Row {
    const char* name; // the errno's name, for the test's name
    int err;
    FileOp op;
    int code;
};

// GoogleTest prints a failing parameter through this operator, for instance "ENOENT -> 2". Without
// it the report would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.name << " -> " << r.code;
}

const char* op_name(FileOp op) {
    switch (op) {
    case FileOp::Open: return "Open";
    case FileOp::Lock: return "Lock";
    case FileOp::Size: return "Size";
    case FileOp::Read: return "Read";
    case FileOp::Write: return "Write";
    case FileOp::Sync: return "Sync";
    case FileOp::Close: return "Close";
    }
    // Reached only by a value outside the cases above. A test name may hold only letters, digits
    // and underscores, so an operation used in the table needs its own case, or GoogleTest rejects
    // the name.
    return "?";
}

class DosErrorCode : public ::testing::TestWithParam<Row> {};

TEST_P(DosErrorCode, IsTheCodeTheOperatorIsShown) {
    EXPECT_EQ(rt::dos_error_code(GetParam().op, GetParam().err), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DosErrorCode,
    ::testing::Values(
        Row{"none", 0, FileOp::Write, 0}, Row{"ENOENT", ENOENT, FileOp::Open, 2},
        Row{"ENOTDIR", ENOTDIR, FileOp::Open, 3}, Row{"EMFILE", EMFILE, FileOp::Open, 4},
        Row{"ENFILE", ENFILE, FileOp::Open, 4}, Row{"EACCES", EACCES, FileOp::Open, 5},
        Row{"EACCES", EACCES, FileOp::Lock, 32}, Row{"EPERM", EPERM, FileOp::Open, 5},
        Row{"EISDIR", EISDIR, FileOp::Open, 5}, Row{"EBADF", EBADF, FileOp::Read, 6},
        Row{"ENOMEM", ENOMEM, FileOp::Read, 8}, Row{"EROFS", EROFS, FileOp::Open, 19},
        Row{"EROFS", EROFS, FileOp::Write, 19}, Row{"ENXIO", ENXIO, FileOp::Open, 21},
        Row{"ENODEV", ENODEV, FileOp::Open, 21}, Row{"EIO", EIO, FileOp::Write, 29},
        Row{"EIO", EIO, FileOp::Sync, 29}, Row{"EIO", EIO, FileOp::Close, 29},
        Row{"EIO", EIO, FileOp::Read, 30}, Row{"EIO", EIO, FileOp::Open, 30},
        Row{"EIO", EIO, FileOp::Size, 30}, Row{"EWOULDBLOCK", EWOULDBLOCK, FileOp::Lock, 32},
        Row{"EAGAIN", EAGAIN, FileOp::Open, 32}, Row{"EBUSY", EBUSY, FileOp::Open, 32},
        Row{"ETXTBSY", ETXTBSY, FileOp::Open, 32}, Row{"EAGAIN", EAGAIN, FileOp::Read, 33},
        Row{"EAGAIN", EAGAIN, FileOp::Write, 33}, Row{"EEXIST", EEXIST, FileOp::Open, 80},
        Row{"EINVAL", EINVAL, FileOp::Write, 87}, Row{"ENOSPC", ENOSPC, FileOp::Write, 112},
        Row{"ENOSPC", ENOSPC, FileOp::Sync, 112}, Row{"EDQUOT", EDQUOT, FileOp::Write, 112},
        Row{"ENAMETOOLONG", ENAMETOOLONG, FileOp::Open, 206},
        Row{"ELOOP", ELOOP, FileOp::Open, 1921}, Row{"EFBIG", EFBIG, FileOp::Write, 223},
        Row{"EOVERFLOW", EOVERFLOW, FileOp::Open, 223}, Row{"ESPIPE", ESPIPE, FileOp::Read, 31}),
    [](const auto& test) {
        // Names within a suite must be unique and some errnos have several rows, so the operation
        // is added: EIO gives EIO_on_Read, EIO_on_Write and so on. A second row with the same
        // errno name and operation would clash.
        return std::string(test.param.name) + "_on_" + op_name(test.param.op);
    });

} // namespace
