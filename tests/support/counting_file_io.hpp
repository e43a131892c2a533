// A file layer that passes every call to another one and counts what the
// table driver asks of the operating system: each read with its offset and
// size, the bytes read and written, and every other call. A test (or the
// benchmark) takes the counts after each action, so that an action that
// reads a byte twice, or reads where one read would do, shows as a number.
//
// It can also stand for a table on a network share, where each read is a
// round trip: every read then waits a fixed time before it is passed on.
#pragma once

#include "dbf/file_io.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace testing_support {

struct ReadCall {
    std::int64_t offset = 0;
    std::size_t asked = 0;
};

// What the layer saw over a stretch of time.
struct FileCounts {
    std::vector<ReadCall> reads;
    std::int64_t bytes_read = 0;
    int opens = 0, stats = 0, writes = 0, syncs = 0, closes = 0, lists = 0;
    std::int64_t bytes_written = 0;
    // Every call to the operating system, reads included.
    int calls() const {
        return static_cast<int>(reads.size()) + opens + stats + writes + syncs + closes + lists;
    }
};

class CountingFileIo final : public rt::FileIo {
  public:
    explicit CountingFileIo(std::shared_ptr<rt::FileIo> inner = rt::platform_file_io(),
                            std::chrono::microseconds per_read = {});

    // What was counted since the last take (or the layer's making); the
    // counting starts anew.
    FileCounts take();
    // What was counted since the last take, still counting.
    FileCounts peek() const;

    rt::OpenedFile open(const std::string& path, rt::OpenMode mode) override;
    rt::StatResult stat(const std::string& path) override;
    rt::FolderListing list(const std::string& folder) override;

    // What the layer and its open files share.
    struct Shared {
        mutable std::mutex mutex;
        FileCounts counts;
        std::chrono::microseconds per_read{};
    };

  private:
    std::shared_ptr<rt::FileIo> inner_;
    std::shared_ptr<Shared> shared_;
};

} // namespace testing_support
