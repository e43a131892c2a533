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

RecordWindow::LoadResult RecordWindow::load(File& file, std::uint64_t recno, bool forward, bool large) {
    const std::uint64_t reclen = header_.record_length;
    const std::uint64_t per_block = std::max<std::uint64_t>(1, (large ? kLargeBlock : kSmallBlock) / reclen);
    std::uint64_t first, count;
    if (forward) {
        first = recno;
        count = std::min(per_block, header_.records - recno + 1);
    } else {
        first = recno >= per_block ? recno - per_block + 1 : 1;
        count = recno - first + 1;
    }
    count_ = 0;
    bytes_.resize(static_cast<std::size_t>(count * reclen));

    std::size_t got = 0;
    const std::int64_t at = static_cast<std::int64_t>(header_.record_offset(first));
    while (got < bytes_.size()) {
        IoResult r = file.read(bytes_.data() + got, bytes_.size() - got, at + static_cast<std::int64_t>(got));
        if (!r.ok()) return LoadResult{false, r.error};
        if (r.value == 0) return LoadResult{false, 0};  // the file is shorter than it was
        got += static_cast<std::size_t>(r.value);
    }
    first_ = first;
    count_ = count;
    return {};
}

void RecordWindow::store(std::uint64_t recno, const std::uint8_t* bytes) {
    if (count_ == 0 || recno < first_ || recno >= first_ + count_) return;
    std::memcpy(bytes_.data() + (recno - first_) * header_.record_length, bytes, header_.record_length);
}

} // namespace rt::dbf
