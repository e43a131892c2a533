// The yardstick of the read figures: a program that reads only the bytes
// the screen needs. It knows where the visible records of a scattered
// table are (the table's pattern tells it, bench/scattered_tables.hpp) and
// keeps the grid as the browse lays it out (fifteen rows, the same page
// after every key), so that for each key it reads, in one read, the span
// of the records that come newly onto the screen, and nothing for a key
// that only moves the highlight; its first frame is the header in one read
// and the last page in another. It goes through the same file layer as the
// program, so that both pay the same time per read.
#pragma once

#include "scattered_tables.hpp"

#include "dbf/file_io.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

class MinimalReader {
  public:
    MinimalReader(rt::FileIo& io, std::string path, ScatteredTable table, int rows = 15);

    void first_frame();
    void go_top();
    void go_bottom();
    void page_down();
    void page_up();
    void down();
    void up();
    // The value typed over the code of the current record: one write.
    void edit();

    // The bytes of the records the last key brought onto the screen, from
    // the first to the last of them (0 when it brought none).
    std::uint64_t last_span() const { return last_span_; }

  private:
    std::uint64_t next(std::uint64_t r) const; // the next visible record, 0 when none
    std::uint64_t prev(std::uint64_t r) const;
    // The page around `cur` with it on row `row` (or as near as the table
    // allows), as the browse lays it, read where it is new.
    void lay(std::uint64_t cur, int row);
    void show(std::vector<std::uint64_t> page);
    void read_span(std::uint64_t first, std::uint64_t last);

    rt::FileIo& io_;
    std::string path_;
    ScatteredTable table_;
    int rows_;
    std::unique_ptr<rt::File> file_;
    std::uint32_t header_length_ = 0, record_length_ = 0;
    std::vector<std::uint64_t> page_;
    int row_ = 0;
    std::uint64_t last_span_ = 0;
};

} // namespace bench
