// Injected file failures.
#include "support/faulty_file_io.hpp"

namespace testing_support {

namespace {

using Op = FaultyFileIo::Op;

// The enumerator's position is its slot in the faults and calls arrays, so a new Op needs kOps
// raised with it.
std::size_t index(Op op) { return static_cast<std::size_t>(op); }

// An open file that asks the shared faults before each call it can fail. Since they are shared, a
// fault armed or healed later reaches files opened earlier.
class FaultyFile final : public rt::File {
  public:
    FaultyFile(std::unique_ptr<rt::File> inner, std::shared_ptr<FaultyFileIo::Faults> faults)
        : inner_(std::move(inner)), faults_(std::move(faults)) {}

    rt::IoResult read(void* buf, std::size_t n, std::int64_t offset) override {
        if (int e = faults_->take(Op::Read)) return rt::IoResult{-1, e};
        return inner_->read(buf, n, offset);
    }
    rt::IoResult write(const void* buf, std::size_t n, std::int64_t offset) override {
        if (int e = faults_->take(Op::Write)) return rt::IoResult{-1, e};
        // Cuts by integer division: of 7 bytes 3 are written, and the inner result reports them. A
        // write failed by the line above never gets here, so it uses up no short write.
        return inner_->write(buf, faults_->cut_write() ? n / 2 : n, offset);
    }
    rt::IoResult flush_data() override {
        if (int e = faults_->take(Op::FlushData)) return rt::IoResult{-1, e};
        return inner_->flush_data();
    }
    rt::IoResult flush() override {
        if (int e = faults_->take(Op::Flush)) return rt::IoResult{-1, e};
        return inner_->flush();
    }
    rt::StatResult stat() override {
        if (int e = faults_->take(Op::Stat)) return rt::StatResult{{}, e};
        return inner_->stat();
    }
    bool others_kept_out() const override { return inner_->others_kept_out(); }
    rt::IoResult close() override {
        int e = faults_->take(Op::Close);
        // Runs even when a fault was taken, so the inner file is closed in either case; only its
        // result is replaced by the injected code.
        rt::IoResult r = inner_->close();
        if (e) return rt::IoResult{-1, e};
        return r;
    }

  private:
    std::unique_ptr<rt::File> inner_;
    std::shared_ptr<FaultyFileIo::Faults> faults_;
};

} // namespace

// Counts the call first, so failed ones show in calls(). A positive `times` is used up one by one:
// armed with 2, two calls get the code, the third gets 0 and goes through. A negative one, as
// kAlways, is never lowered. The code must not be 0, since callers read 0 as no fault.
int FaultyFileIo::Faults::take(Op op) {
    std::lock_guard lock(mutex);
    ++calls[index(op)];
    Fault& f = faults[index(op)];
    if (f.times == 0) return 0;
    if (f.times > 0) --f.times;
    return f.error;
}

bool FaultyFileIo::Faults::cut_write() {
    std::lock_guard lock(mutex);
    if (short_writes == 0) return false;
    if (short_writes > 0) --short_writes;
    return true;
}

FaultyFileIo::FaultyFileIo(std::shared_ptr<rt::FileIo> inner)
    : inner_(std::move(inner)), faults_(std::make_shared<Faults>()) {}

void FaultyFileIo::fail(Op op, int code, int times) {
    std::lock_guard lock(faults_->mutex);
    // Replaces what was armed for this op; the times of two calls do not add up.
    faults_->faults[index(op)] = Faults::Fault{code, times};
}

void FaultyFileIo::short_write(int times) {
    std::lock_guard lock(faults_->mutex);
    faults_->short_writes = times;
}

void FaultyFileIo::heal() {
    std::lock_guard lock(faults_->mutex);
    // Clears the faults only: the call counts go on from where they were.
    faults_->faults = {};
    faults_->short_writes = 0;
}

int FaultyFileIo::calls(Op op) const {
    std::lock_guard lock(faults_->mutex);
    return faults_->calls[index(op)];
}

rt::OpenedFile FaultyFileIo::open(const std::string& path, rt::OpenMode mode) {
    // A failed open never reaches the inner layer, so the path is not touched.
    if (int e = faults_->take(Op::Open)) return rt::OpenedFile{nullptr, e};
    rt::OpenedFile o = inner_->open(path, mode);
    if (o.ok()) o.file = std::make_unique<FaultyFile>(std::move(o.file), faults_);
    return o;
}

rt::StatResult FaultyFileIo::stat(const std::string& path) {
    if (int e = faults_->take(Op::StatName)) return rt::StatResult{{}, e};
    return inner_->stat(path);
}

rt::FolderListing FaultyFileIo::list(const std::string& folder) {
    if (int e = faults_->take(Op::List)) return rt::FolderListing{{}, e};
    return inner_->list(folder);
}

} // namespace testing_support
