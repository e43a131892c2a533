// Counted (and optionally slowed) file calls.
#include "support/counting_file_io.hpp"

#include <thread>

namespace testing_support {

namespace {

using Shared = CountingFileIo::Shared;

// Runs `f` on the counters with the mutex held. The mutex is not recursive, so `f` must only touch
// the counts it is given: a call to `take()`, `peek()` or a counted file method from inside it
// would lock twice.
template <class F> void count(Shared& s, F f) {
    std::lock_guard lock(s.mutex);
    f(s.counts);
}

// Keeps the counters through its own shared pointer, so a file may outlive the `CountingFileIo`
// that opened it and still count.
class CountingFile final : public rt::File {
  public:
    CountingFile(std::unique_ptr<rt::File> inner, std::shared_ptr<Shared> shared)
        : inner_(std::move(inner)), shared_(std::move(shared)) {}

    rt::IoResult read(void* buf, std::size_t n, std::int64_t offset) override {
        // The wait comes before the lock is taken, so reads on several threads wait side by side
        // and `take()` is not held up.
        if (shared_->per_read.count() > 0) std::this_thread::sleep_for(shared_->per_read);
        rt::IoResult r = inner_->read(buf, n, offset);
        count(*shared_, [&](FileCounts& c) {
            // A failed read is still listed with the size asked, but adds no bytes. A read of 32
            // bytes that yields 10 records `asked` 32 and adds 10 to `bytes_read`.
            c.reads.push_back(ReadCall{offset, n});
            if (r.ok()) c.bytes_read += r.value;
        });
        return r;
    }
    rt::IoResult write(const void* buf, std::size_t n, std::int64_t offset) override {
        rt::IoResult r = inner_->write(buf, n, offset);
        count(*shared_, [&](FileCounts& c) {
            ++c.writes;
            if (r.ok()) c.bytes_written += r.value;
        });
        return r;
    }
    rt::IoResult sync_data() override {
        // Shares one counter with `sync()`, so the counts do not tell the two apart.
        count(*shared_, [](FileCounts& c) { ++c.syncs; });
        return inner_->sync_data();
    }
    rt::IoResult sync() override {
        count(*shared_, [](FileCounts& c) { ++c.syncs; });
        return inner_->sync();
    }
    rt::StatResult stat() override {
        count(*shared_, [](FileCounts& c) { ++c.stats; });
        return inner_->stat();
    }
    bool others_kept_out() const override { return inner_->others_kept_out(); }
    rt::IoResult close() override {
        count(*shared_, [](FileCounts& c) { ++c.closes; });
        return inner_->close();
    }

  private:
    std::unique_ptr<rt::File> inner_;
    std::shared_ptr<Shared> shared_;
};

} // namespace

CountingFileIo::CountingFileIo(std::shared_ptr<rt::FileIo> inner,
                               std::chrono::microseconds per_read)
    : inner_(std::move(inner)), shared_(std::make_shared<Shared>()) {
    shared_->per_read = per_read;
}

FileCounts CountingFileIo::take() {
    std::lock_guard lock(shared_->mutex);
    // Copying out and resetting under one lock means a call on another thread lands either in this
    // result or in the next, never in neither.
    FileCounts out = std::move(shared_->counts);
    shared_->counts = FileCounts{};
    return out;
}

FileCounts CountingFileIo::peek() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->counts;
}

rt::OpenedFile CountingFileIo::open(const std::string& path, rt::OpenMode mode) {
    // Counted before the attempt, so a failed open shows in the number too.
    count(*shared_, [](FileCounts& c) { ++c.opens; });
    rt::OpenedFile o = inner_->open(path, mode);
    if (o.ok()) o.file = std::make_unique<CountingFile>(std::move(o.file), shared_);
    return o;
}

rt::StatResult CountingFileIo::stat(const std::string& path) {
    count(*shared_, [](FileCounts& c) { ++c.stats; });
    return inner_->stat(path);
}

rt::FolderListing CountingFileIo::list(const std::string& folder) {
    count(*shared_, [](FileCounts& c) { ++c.lists; });
    return inner_->list(folder);
}

} // namespace testing_support
