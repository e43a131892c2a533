// A window of consecutive records of one table held in memory: the records
// the moves of the record pointer and the grid's rows look at are read a
// block at a time and kept, so that stepping over a run of deleted records
// costs a few large reads and not one read per record, and a page that the
// moves have crossed is painted without reading it again. Memory stays
// within kMostBytes whatever the size of the table.
//
// A block that continues what the window holds (the next records in the
// direction of a move) is added to it while the window stays within
// kMostBytes, except a large block of a scan whose last block held only
// deleted records; any other block replaces the window, keeping the records
// next to it up to the limit after a block with visible records, else up
// to kSmallBlock of them.
// A block is never shorter than asked for while the table has the records:
// at the end of the table it reaches backwards, at the start forwards,
// instead of holding the few records left there.
//
// Invariants: the window holds records [first, first + count) exactly as
// they are in the file (a record written through the table is stored here
// too); it never holds more than kMostBytes of records (and at least one
// record when it holds any); records outside 1..records are never read; a
// failed read leaves the window as it was.
#pragma once

#include "dbf/file_io.hpp"
#include "dbf/header.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace rt::dbf {

class RecordWindow {
  public:
    // A first look around a record reads a small block; a scan that runs
    // on past it reads large ones.
    static constexpr std::size_t kSmallBlock = 16 * 1024;
    static constexpr std::size_t kLargeBlock = 256 * 1024;
    static constexpr std::size_t kMostBytes = 8 * kLargeBlock;

    explicit RecordWindow(const TableHeader& header);

    // The bytes of record `recno` when the window holds it, else nullptr.
    const std::uint8_t* find(std::uint64_t recno) const;

    // Reads about `bytes` worth of records: from `recno` on (forward) or
    // up to it (backward), leaving out what the window already holds. On
    // failure the result says why: the failed read's error, or none when
    // the file ended before the block did.
    struct LoadResult {
        bool ok = true;
        FileError error;
    };
    LoadResult load(File& file, std::uint64_t recno, bool forward, std::size_t bytes);

    // The whole records that `head` (the first bytes of the file, as read
    // for the header) holds after the header: the window then holds them.
    void keep_first_records(std::span<const std::uint8_t> head);

    std::uint64_t first() const { return first_; }
    std::uint64_t last() const { return first_ + count_ - 1; } // valid when count() > 0
    std::uint64_t count() const { return count_; }

    // Of the records read from the file so far, how many there were and how
    // many were not marked deleted: what the next first block is sized by.
    std::uint64_t records_seen() const { return seen_; }
    std::uint64_t visible_seen() const { return visible_seen_; }

    // A record was written to the file: keep the window's copy the same.
    void store(std::uint64_t recno, const std::uint8_t* bytes);

  private:
    // Counts n records at `bytes` into what the window has seen; returns
    // how many of them are visible (not marked deleted).
    std::uint64_t note_seen(const std::uint8_t* bytes, std::uint64_t n);

    const TableHeader& header_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> spare_; // the next block is read here
    bool last_visible_ = false;       // the block read last held a visible record
    std::uint64_t first_ = 1;
    std::uint64_t count_ = 0;
    std::uint64_t seen_ = 0, visible_seen_ = 0;
};

} // namespace rt::dbf
