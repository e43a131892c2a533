// Item tables whose deleted records are scattered through them, as years of
// deletions leave a table: record n is visible when a fixed hash of n falls
// below the share asked for, so that the pattern is the same on every run
// and a reader can tell where the visible records are without reading.
//
// A table of many records is written only at its two ends (`kept` records
// each, the header before them and the end marker after): the middle is a
// hole of the file system, which takes no disk and which the measured
// actions never reach, so that a table of 100,000,000 records (5.6 GB) costs
// a few megabytes. Reading the hole would read zero bytes, not records: a
// measurement that wanders there is wrong, and the writer is not the place
// to find out; the actions measured stay within the ends.
#pragma once

#include "table_writer.hpp"

#include <cstdint>
#include <filesystem>

namespace bench {

struct ScatteredTable {
    std::uint64_t records = 0;
    int permille = 1000;          // of the records, visible
    std::uint64_t kept = 200'000; // records written at each end

    bool visible(std::uint64_t recno) const;
    // Whether the file holds record `recno` (and not a hole).
    bool written(std::uint64_t recno) const { return recno <= kept || recno + kept > records; }
};

// Writes dir/ITENS.dbf; nothing when the file there already has the size of
// this table, so that a kept directory is reused.
void write_scattered(const std::filesystem::path& dir, const ScatteredTable& t);

// The layout of every measurement table.
tools::TableWriter scattered_layout();

} // namespace bench
