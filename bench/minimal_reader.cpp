// The reader that reads only what the screen needs.
#include "minimal_reader.hpp"

#include <algorithm>
#include <stdexcept>

namespace bench {

// Plays the browse's keys on a list of record numbers and reads just the span that a key brings
// into view. first_frame has to run before the other keys, since it opens the file and sets the
// lengths behind each offset. Jumps and page moves build a page in lay, single steps slide page_
// by one record, and both hand the result to show, which reads what is new. The current record is
// page_[row_].
MinimalReader::MinimalReader(rt::FileIo& io, std::string path, ScatteredTable table, int rows)
    : io_(io), path_(std::move(path)), table_(table), rows_(rows) {}

// Records count from 1, so next(0) finds the first visible one and 0 is free to mean none.
std::uint64_t MinimalReader::next(std::uint64_t r) const {
    for (std::uint64_t n = r + 1; n <= table_.records; ++n)
        if (table_.visible(n)) return n;
    return 0;
}

std::uint64_t MinimalReader::prev(std::uint64_t r) const {
    // The test comes before the decrement: from r = 3 the body sees 2, then 1, and r = 0 or 1 ends
    // at once.
    for (std::uint64_t n = r; n-- > 1;)
        if (table_.visible(n)) return n;
    return 0;
}

void MinimalReader::read_span(std::uint64_t first, std::uint64_t last) {
    // Both ends are included: records 5 to 7 start four record lengths after the header and take
    // three.
    const std::uint64_t at = header_length_ + (first - 1) * record_length_;
    std::vector<char> bytes(static_cast<std::size_t>((last - first + 1) * record_length_));
    if (file_->read(bytes.data(), bytes.size(), static_cast<std::int64_t>(at)).value !=
        static_cast<std::int64_t>(bytes.size()))
        throw std::runtime_error("the minimal reader's read came short");
    last_span_ = bytes.size();
}

void MinimalReader::show(std::vector<std::uint64_t> page) {
    std::vector<std::uint64_t> fresh;
    for (std::uint64_t r : page)
        if (std::find(page_.begin(), page_.end(), r) == page_.end()) fresh.push_back(r);
    // One read covers the lowest to the highest new record, so deleted records between them count
    // too. page_ is replaced only afterwards, because the comparison needs the old page.
    last_span_ = 0;
    if (!fresh.empty())
        read_span(*std::min_element(fresh.begin(), fresh.end()),
                  *std::max_element(fresh.begin(), fresh.end()));
    page_ = std::move(page);
}

void MinimalReader::lay(std::uint64_t cur, int row) {
    std::vector<std::uint64_t> page{cur};
    int above = 0;
    for (std::uint64_t r = cur; above < row && (r = prev(r)) != 0; ++above)
        page.insert(page.begin(), r);
    for (std::uint64_t r = cur; static_cast<int>(page.size()) < rows_ && (r = next(r)) != 0;)
        page.push_back(r);
    // Near the end the page reaches further up, so that it is full.
    if (above == row)
        for (std::uint64_t r = page.front();
             static_cast<int>(page.size()) < rows_ && (r = prev(r)) != 0;)
            page.insert(page.begin(), r);
    // `cur` may not be on the row asked for: the last record asked for on row 5 of fifteen ends on
    // row 14 once the page is filled from above.
    row_ = static_cast<int>(std::find(page.begin(), page.end(), cur) - page.begin());
    show(std::move(page));
}

void MinimalReader::first_frame() {
    rt::OpenedFile o = io_.open(path_, {true, true});
    if (!o.ok()) throw std::runtime_error("the minimal reader cannot open " + path_);
    file_ = std::move(o.file);
    const tools::TableWriter layout = scattered_layout();
    header_length_ = layout.header_length();
    record_length_ = layout.record_length();
    std::vector<char> head(header_length_);
    if (file_->read(head.data(), head.size(), 0).value != static_cast<std::int64_t>(head.size()))
        throw std::runtime_error("the minimal reader's header read came short");
    // With no old page, show takes each record as new and reads the whole last page.
    page_.clear();
    go_bottom();
}

void MinimalReader::go_top() { lay(next(0), 0); }

// Starting one past the end lets prev consider the last record itself.
void MinimalReader::go_bottom() { lay(prev(table_.records + 1), rows_ - 1); }

void MinimalReader::page_down() {
    std::uint64_t cur = page_[static_cast<std::size_t>(row_)];
    int moved = 0;
    // Counts visible records, not record numbers, and stops early at the table's end; with no move
    // nothing is read.
    for (std::uint64_t r; moved < rows_ && (r = next(cur)) != 0; ++moved) cur = r;
    last_span_ = 0;
    if (moved > 0) lay(cur, row_);
}

void MinimalReader::page_up() {
    std::uint64_t cur = page_[static_cast<std::size_t>(row_)];
    int moved = 0;
    for (std::uint64_t r; moved < rows_ && (r = prev(cur)) != 0; ++moved) cur = r;
    last_span_ = 0;
    if (moved > 0) lay(cur, row_);
}

void MinimalReader::down() {
    const std::uint64_t r = next(page_[static_cast<std::size_t>(row_)]);
    last_span_ = 0;
    if (r == 0) return;
    if (row_ + 1 < static_cast<int>(page_.size())) {
        ++row_;
        return;
    }
    // Only `r` is new here, so the span read is a single record.
    std::vector<std::uint64_t> page(page_.begin() + 1, page_.end());
    page.push_back(r);
    show(std::move(page));
}

void MinimalReader::up() {
    const std::uint64_t r = prev(page_[static_cast<std::size_t>(row_)]);
    last_span_ = 0;
    if (r == 0) return;
    if (row_ > 0) {
        --row_;
        return;
    }
    std::vector<std::uint64_t> page(page_.begin(), page_.end() - 1);
    page.insert(page.begin(), r);
    show(std::move(page));
}

void MinimalReader::edit() {
    const std::uint64_t r = page_[static_cast<std::size_t>(row_)];
    // Five characters, right-aligned to fill the code field; the 1 added to the offset skips the
    // record's deletion mark.
    const char code[] = "    7";
    last_span_ = 0;
    if (file_->write(code, 5,
                     static_cast<std::int64_t>(header_length_ + (r - 1) * record_length_ + 1))
                .value != 5 ||
        !file_->sync_data().ok())
        throw std::runtime_error("the minimal reader's write failed");
}

} // namespace bench
