// Where a table file's bytes changed: the range of one field of one record
// in a file of a known layout, the offsets at which two files differ, and
// the check the edit tests share, that an edit left every byte of the file
// as it was but those of the one field it wrote.
#pragma once

#include "table_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// The offsets of the bytes of field `field` (0-based) of record `recno`
// (1-based) in a file laid out as `layout`.
struct Range {
    std::size_t first, end;
};
inline Range field_range(const tools::TableWriter& layout, std::size_t recno, std::size_t field) {
    const std::size_t at = layout.field_position(recno, field);
    return {at, at + static_cast<std::size_t>(layout.fields()[field].width)};
}

// The offsets at which two files differ (a longer file's tail counts).
inline std::vector<std::size_t> differing(const std::string& a, const std::string& b) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) out.push_back(i);
    return out;
}

// `after` is `before` with only the bytes of `field` changed, and those
// bytes are `field_bytes`.
inline void expect_only_field_changed(const std::string& before, const std::string& after,
                                      Range field, const std::string& field_bytes) {
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t at : differing(before, after))
        EXPECT_TRUE(at >= field.first && at < field.end)
            << "byte " << at << " outside the field changed";
    EXPECT_EQ(after.substr(field.first, field.end - field.first), field_bytes);
}

} // namespace testing_support
