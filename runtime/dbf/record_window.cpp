// Block reads of records.
#include "dbf/record_window.hpp"

#include <algorithm>
#include <cstring>

namespace rt::dbf {

RecordWindow::RecordWindow(const TableHeader& header) : header_(header) {}

const std::uint8_t* RecordWindow::find(std::uint64_t recno) const {
    if (count_ == 0 || recno < first_ || recno >= first_ + count_) return nullptr;
    return bytes_.data() + (recno - first_) * header_.record_length;
}

RecordWindow::LoadResult RecordWindow::load(File& file, std::uint64_t recno, bool forward,
                                            std::size_t bytes) {
    const std::uint64_t reclen = header_.record_length;
    const std::uint64_t records = header_.records;
    if (find(recno)) return {};
    if (recno < 1 || recno > records) return LoadResult{false, {}};
    const std::uint64_t block =
        std::max<std::uint64_t>(1, std::min<std::uint64_t>(bytes, kMostBytes) / reclen);

    // The block in the direction asked, full length where the table allows.
    std::uint64_t lo, hi;
    if (forward) {
        lo = recno;
        hi = std::min(records, recno + block - 1);
        if (hi - lo + 1 < block) lo = hi + 1 > block ? hi + 1 - block : 1;
    } else {
        hi = recno;
        lo = recno > block ? recno - block + 1 : 1;
        if (hi - lo + 1 < block) hi = std::min(records, lo + block - 1);
    }
    // What the window holds already is not read again: the block shrinks to
    // the side of it where `recno` lies.
    if (count_ > 0 && lo <= last() + 1 && hi + 1 >= first_) {
        if (recno > last())
            lo = last() + 1;
        else
            hi = first_ - 1;
    }

    const std::uint64_t n = hi - lo + 1;
    const std::size_t add = static_cast<std::size_t>(n * reclen);
    const bool after = count_ > 0 && lo == last() + 1;
    const bool before = count_ > 0 && hi + 1 == first_;
    // A block joins the window it continues while the window stays within
    // its limit, unless it is a large block of a scan whose last block held
    // only deleted records. A block that does not join takes the window's
    // place, keeping of the records next to it what a page may still need:
    // up to the limit after a block with visible records, else a small
    // block's worth. A long run of deleted records so costs its reads, not a
    // copy of the whole window at every block.
    std::size_t keep = 0;
    if (after || before) {
        const bool joins =
            (bytes < kLargeBlock || last_visible_) && bytes_.size() + add <= kMostBytes;
        const std::size_t most =
            last_visible_ ? (kMostBytes - add) / reclen * reclen : kSmallBlock / reclen * reclen;
        keep = joins ? bytes_.size() : std::min(bytes_.size(), most);
    }
    // The block is read into the spare buffer, so that a failed read leaves
    // the window as it was; the two buffers then change places.
    spare_.resize(keep + add);
    std::uint8_t* into = spare_.data() + (after ? keep : 0);
    std::size_t got = 0;
    const auto at = static_cast<std::int64_t>(header_.record_offset(lo));
    while (got < add) {
        IoResult r = file.read(into + got, add - got, at + static_cast<std::int64_t>(got));
        if (!r.ok()) return LoadResult{false, r.error};
        if (r.value == 0) return LoadResult{false, {}}; // the file is shorter than it was
        got += static_cast<std::size_t>(r.value);
    }
    last_visible_ = note_seen(into, n) > 0;
    if (after) std::memcpy(spare_.data(), bytes_.data() + bytes_.size() - keep, keep);
    if (before) std::memcpy(spare_.data() + add, bytes_.data(), keep);
    bytes_.swap(spare_);
    first_ = after ? lo - keep / reclen : lo;
    count_ = n + keep / reclen;
    return {};
}

void RecordWindow::keep_first_records(std::span<const std::uint8_t> head) {
    const std::uint64_t reclen = header_.record_length;
    if (head.size() <= header_.header_length || header_.records == 0) return;
    const std::uint64_t whole = std::min<std::uint64_t>(
        {(head.size() - header_.header_length) / reclen, header_.records, kMostBytes / reclen});
    if (whole == 0) return;
    const std::uint8_t* from = head.data() + header_.header_length;
    last_visible_ = note_seen(from, whole) > 0;
    bytes_.assign(from, from + whole * reclen);
    first_ = 1;
    count_ = whole;
}

std::uint64_t RecordWindow::note_seen(const std::uint8_t* bytes, std::uint64_t n) {
    const std::size_t reclen = header_.record_length;
    std::uint64_t visible = 0;
    for (std::uint64_t i = 0; i < n; ++i)
        if (bytes[i * reclen] != '*') ++visible;
    seen_ += n;
    visible_seen_ += visible;
    return visible;
}

void RecordWindow::store(std::uint64_t recno, const std::uint8_t* bytes) {
    if (count_ == 0 || recno < first_ || recno >= first_ + count_) return;
    std::memcpy(bytes_.data() + (recno - first_) * header_.record_length, bytes,
                header_.record_length);
}

} // namespace rt::dbf
