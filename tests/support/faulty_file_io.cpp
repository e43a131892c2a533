// Injected file failures.
#include "support/faulty_file_io.hpp"

#include <algorithm>
#include <cerrno>

namespace testing_support {

namespace {

using Op = FaultyFileIo::Op;

std::size_t index(Op op) { return static_cast<std::size_t>(op); }

// The system's error that the platform's layer reports beside `code`.
int system_error_for(int code) {
#ifdef _WIN32
    return code;
#else
    switch (code) {
    case rt::dos::FileNotFound: return ENOENT;
    case rt::dos::AccessDenied: return EACCES;
    case rt::dos::WriteFault:
    case rt::dos::ReadFault: return EIO;
    case rt::dos::DiskFull: return ENOSPC;
    // Other codes, such as the network's 64, go without a system error on POSIX; the DOS code
    // alone tells them.
    default: return 0;
    }
#endif
}

// Asks the shared faults before each operation and passes it to the real file only when none
// strikes. `Faults` knows the file by the address of the inner `rt::File`, not of this wrapper.
class FaultyFile final : public rt::File {
  public:
    FaultyFile(std::unique_ptr<rt::File> inner, std::shared_ptr<FaultyFileIo::Faults> faults)
        : inner_(std::move(inner)), faults_(std::move(faults)) {
        faults_->opened(inner_.get());
    }
    // Runs before `inner_` is destroyed, so `lose_connection()` cannot reach a file that is gone,
    // and a later file given the same address is not taken for a lost one.
    ~FaultyFile() override { faults_->closed(inner_.get()); }
    FaultyFile(const FaultyFile&) = delete;
    FaultyFile& operator=(const FaultyFile&) = delete;

    rt::IoResult read(void* buf, std::size_t n, std::int64_t offset) override {
        if (auto e = failure(Op::Read); e.failed()) return rt::IoResult{-1, e};
        return inner_->read(buf, n, offset);
    }
    rt::IoResult write(const void* buf, std::size_t n, std::int64_t offset) override {
        if (auto e = failure(Op::Write); e.failed()) return rt::IoResult{-1, e};
        // A cut write really stores the first half and returns the inner result as it is: of 100
        // bytes asked, 50 are passed on, and of 1 byte none.
        return inner_->write(buf, faults_->cut_write() ? n / 2 : n, offset);
    }
    rt::IoResult sync_data() override {
        if (auto e = failure(Op::SyncData); e.failed()) return rt::IoResult{-1, e};
        return inner_->sync_data();
    }
    rt::IoResult sync() override {
        if (auto e = failure(Op::Sync); e.failed()) return rt::IoResult{-1, e};
        return inner_->sync();
    }
    rt::StatResult stat() override {
        if (auto e = failure(Op::Stat); e.failed()) return rt::StatResult{{}, e};
        return inner_->stat();
    }
    bool others_kept_out() const override { return inner_->others_kept_out(); }
    // A file whose connection is lost closes without a word: the handle
    // goes, whatever the server knew of it.
    rt::IoResult close() override {
        const rt::FileError e = faults_->take(Op::Close);
        if (faults_->lost(inner_.get()).failed()) return rt::IoResult{0, e};
        // The real file is closed even when a failure is to be reported, so an injected close
        // error does not leave it open.
        rt::IoResult r = inner_->close();
        if (e.failed()) return rt::IoResult{-1, e};
        return r;
    }

  private:
    rt::FileError failure(Op op) {
        // Taken first even for a lost file, so the call is counted and a pending fault uses up one
        // of its times; the lost connection's error then wins over the fault's.
        const rt::FileError e = faults_->take(op);
        if (const rt::FileError lost = faults_->lost(inner_.get()); lost.failed()) return lost;
        return e;
    }

    std::unique_ptr<rt::File> inner_;
    std::shared_ptr<FaultyFileIo::Faults> faults_;
};

} // namespace

// Counts the call, failed or not, and hands out the error due. `times` 0 means no fault, a
// positive number counts down, and a negative one stays for good: with 2, two calls fail and the
// third goes through.
rt::FileError FaultyFileIo::Faults::take(Op op) {
    std::lock_guard lock(mutex);
    ++calls[index(op)];
    Fault& f = faults[index(op)];
    if (f.times == 0) return {};
    if (f.times > 0) --f.times;
    return f.error;
}

// Reached only by writes that no `Op::Write` fault stopped, so a failed write does not use up a
// short one.
bool FaultyFileIo::Faults::cut_write() {
    std::lock_guard lock(mutex);
    if (short_writes == 0) return false;
    if (short_writes > 0) --short_writes;
    return true;
}

void FaultyFileIo::Faults::opened(rt::File* file) {
    std::lock_guard lock(mutex);
    live.push_back(file);
}

void FaultyFileIo::Faults::closed(rt::File* file) {
    std::lock_guard lock(mutex);
    std::erase(live, file);
    std::erase(dead, file);
}

rt::FileError FaultyFileIo::Faults::lost(rt::File* file) {
    std::lock_guard lock(mutex);
    return std::find(dead.begin(), dead.end(), file) != dead.end() ? lost_error : rt::FileError{};
}

FaultyFileIo::FaultyFileIo(std::shared_ptr<rt::FileIo> inner)
    : inner_(std::move(inner)), faults_(std::make_shared<Faults>()) {}

// Replaces whatever fault was set for the same operation; the call counts go on.
void FaultyFileIo::fail(Op op, int code, int times) {
    std::lock_guard lock(faults_->mutex);
    faults_->faults[index(op)] = Faults::Fault{{code, system_error_for(code)}, times};
}

void FaultyFileIo::short_write(int times) {
    std::lock_guard lock(faults_->mutex);
    faults_->short_writes = times;
}

// Strikes only the files open now. A later open gets a new inner file that is not in `dead`, so it
// works unless an `Op::Open` fault is set as well. All lost files share one error, so a second
// loss changes the code the earlier ones report.
void FaultyFileIo::lose_connection(int code) {
    std::lock_guard lock(faults_->mutex);
    faults_->lost_error = {code, system_error_for(code)};
    for (rt::File* f : faults_->live)
        if (std::find(faults_->dead.begin(), faults_->dead.end(), f) == faults_->dead.end()) {
            // `f` is the inner file, so this close does not come back through
            // `FaultyFile::close()`, which would lock the mutex already held here.
            f->close();
            faults_->dead.push_back(f);
        }
}

// Files already lost stay lost, and the call counts are kept, so a test can still read `calls()`
// afterwards.
void FaultyFileIo::heal() {
    std::lock_guard lock(faults_->mutex);
    faults_->faults = {};
    faults_->short_writes = 0;
}

int FaultyFileIo::calls(Op op) const {
    std::lock_guard lock(faults_->mutex);
    return faults_->calls[index(op)];
}

rt::OpenedFile FaultyFileIo::open(const std::string& path, rt::OpenMode mode) {
    // A failed open never reaches the inner layer, so it neither touches the disk nor adds to
    // `live`.
    if (auto e = faults_->take(Op::Open); e.failed()) return rt::OpenedFile{nullptr, e};
    rt::OpenedFile o = inner_->open(path, mode);
    if (o.ok()) o.file = std::make_unique<FaultyFile>(std::move(o.file), faults_);
    return o;
}

rt::StatResult FaultyFileIo::stat(const std::string& path) {
    // A stat by name has its own fault and count, apart from `Op::Stat` on an open file, and a
    // lost connection does not affect it.
    if (auto e = faults_->take(Op::StatName); e.failed()) return rt::StatResult{{}, e};
    return inner_->stat(path);
}

rt::FolderListing FaultyFileIo::list(const std::string& folder) {
    if (auto e = faults_->take(Op::List); e.failed()) return rt::FolderListing{{}, e};
    return inner_->list(folder);
}

} // namespace testing_support
