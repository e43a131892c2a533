// A window of consecutive records of one table held in memory: the records
// a move of the record pointer looks at are read a block at a time and
// scanned there, so that stepping over a long run of deleted records costs
// a few large reads and not one read per record, and memory stays the same
// whatever the size of the table.
//
// Invariants: the window holds records [first, first + count) exactly as
// they are in the file (a record written through the table is stored here
// too); it never holds more than the large block's worth of bytes; records
// outside 1..records are never read.
#pragma once

#include "dbf/file_io.hpp"
#include "dbf/header.hpp"

#include <cstdint>
#include <vector>

namespace rt::dbf {

class RecordWindow {
  public:
    // A first look around a record reads a small block; a scan that runs
    // on past it reads large ones.
    static constexpr std::size_t kSmallBlock = 16 * 1024;
    static constexpr std::size_t kLargeBlock = 256 * 1024;

    explicit RecordWindow(const TableHeader& header);

    // The bytes of record `recno` when the window holds it, else nullptr.
    const std::uint8_t* find(std::uint64_t recno) const;
    // Reads the block that starts at `recno` (forward) or ends at it
    // (backward). On failure the window is empty and the result says why:
    // the code of the failure, or 0 when the file ended before the block did.
    struct LoadResult {
        bool ok = true;
        int error = 0;
    };
    LoadResult load(File& file, std::uint64_t recno, bool forward, bool large);

    std::uint64_t first() const { return first_; }
    std::uint64_t last() const { return first_ + count_ - 1; }  // valid when count() > 0
    std::uint64_t count() const { return count_; }

    // A record was written to the file: keep the window's copy the same.
    void store(std::uint64_t recno, const std::uint8_t* bytes);

  private:
    const TableHeader& header_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t first_ = 1;
    std::uint64_t count_ = 0;
};

} // namespace rt::dbf
