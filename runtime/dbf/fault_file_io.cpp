// Injected file failures.
#include "dbf/fault_file_io.hpp"

namespace rt {

namespace {
// Each file operation first goes through take, which counts it and uses up one armed fault; a
// nonzero code is returned to the caller, and zero lets the call reach inner_. Tests arm and clear
// faults while calls run, so mutex_ guards the faults and counters, but it is not held during the
// inner call.
std::size_t index(FaultyFileIo::Op op) { return static_cast<std::size_t>(op); }

} // namespace

FaultyFileIo::FaultyFileIo(std::shared_ptr<FileIo> inner) : inner_(std::move(inner)) {}

// Arming an operation again replaces its earlier fault; the counts do not add up.
void FaultyFileIo::fail(Op op, int code, int times) {
    std::lock_guard lock(mutex_);
    faults_[index(op)] = Fault{code, times};
}

void FaultyFileIo::short_write(int times) {
    std::lock_guard lock(mutex_);
    short_writes_ = times;
}

// The call and byte counters keep their values.
void FaultyFileIo::heal() {
    std::lock_guard lock(mutex_);
    faults_ = {};
    short_writes_ = 0;
}

int FaultyFileIo::calls(Op op) const {
    std::lock_guard lock(mutex_);
    return calls_[index(op)];
}

std::int64_t FaultyFileIo::bytes_read() const {
    std::lock_guard lock(mutex_);
    return bytes_read_;
}

int FaultyFileIo::take(Op op) {
    std::lock_guard lock(mutex_);
    ++calls_[index(op)];
    Fault& f = faults_[index(op)];
    if (f.times == 0) return 0;
    // Only a positive count runs down: 2 fails two calls and lets the third through, while kAlways
    // (-1) never reaches 0.
    if (f.times > 0) --f.times;
    return f.error;
}

IoResult FaultyFileIo::open(const std::string& path, OpenMode mode) {
    if (int e = take(Op::Open)) return IoResult{-1, e};
    return inner_->open(path, mode);
}

IoResult FaultyFileIo::size(int fd) {
    if (int e = take(Op::Size)) return IoResult{0, e};
    return inner_->size(fd);
}

IoResult FaultyFileIo::pread(int fd, void* buf, std::size_t n, std::int64_t offset) {
    if (int e = take(Op::Read)) return IoResult{-1, e};
    IoResult r = inner_->pread(fd, buf, n, offset);
    std::lock_guard lock(mutex_);
    if (r.ok()) bytes_read_ += r.value;
    return r;
}

IoResult FaultyFileIo::pwrite(int fd, const void* buf, std::size_t n, std::int64_t offset) {
    if (int e = take(Op::Write)) return IoResult{-1, e};
    bool cut = false;
    {
        std::lock_guard lock(mutex_);
        // A write failed by take has already returned, so it uses up no short write.
        if (short_writes_ != 0) {
            cut = true;
            if (short_writes_ > 0) --short_writes_;
        }
    }
    // Halving rounds down: 5 bytes become 2, and 1 becomes 0.
    return inner_->pwrite(fd, buf, cut ? n / 2 : n, offset);
}

IoResult FaultyFileIo::flush_data(int fd) {
    if (int e = take(Op::FlushData)) return IoResult{-1, e};
    return inner_->flush_data(fd);
}

IoResult FaultyFileIo::flush(int fd) {
    if (int e = take(Op::Flush)) return IoResult{-1, e};
    return inner_->flush(fd);
}

IoResult FaultyFileIo::close(int fd) {
    int e = take(Op::Close);
    IoResult r = inner_->close(fd);
    if (e) return IoResult{-1, e};
    return r;
}

} // namespace rt
