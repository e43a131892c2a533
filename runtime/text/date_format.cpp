// Dates laid out as the date format of the settings. A format is runs of the
// letters y, m and d (any case) between other characters, which stand as
// they are. Every run of n letters is n characters of output, so a date, its
// blank form and its edit mask always have the format's own length and
// shape: the edit field can overwrite digit positions and read them back.
#include "text/dates.hpp"

#include <vector>

namespace rt {

namespace {

struct Run {
    char part; // 'y', 'm' or 'd'
    std::size_t pos, len;
};

// The letter of a date part in lower case, or 0 for any other character.
char part_of(char c) {
    const char lower = static_cast<char>(c | 0x20); // only 'Y', 'M', 'D' fold onto these
    return lower == 'y' || lower == 'm' || lower == 'd' ? lower : 0;
}

std::vector<Run> runs_of(std::string_view format) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < format.size();) {
        char p = part_of(format[i]);
        if (!p) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < format.size() && part_of(format[j]) == p) ++j;
        runs.push_back({p, i, j - i});
        i = j;
    }
    return runs;
}

// A two-digit year read in the hundred years that begin at the epoch.
int year_in_epoch(int yy, int epoch) {
    int y = epoch / 100 * 100 + yy;
    if (y < epoch) y += 100;
    return y;
}

} // namespace

std::string format_date(Date d, std::string_view format) {
    std::string out(format);
    const bool blank = d.is_blank();
    const Ymd v = ymd_of(d);
    for (const Run& r : runs_of(format)) {
        int value = r.part == 'y' ? v.year : r.part == 'm' ? v.month : v.day;
        // Right to left: the run keeps the value's last digits, zero-filled.
        for (std::size_t k = r.len; k-- > 0; value /= 10)
            out[r.pos + k] = blank ? ' ' : static_cast<char>('0' + value % 10);
    }
    return out;
}

std::optional<Date> parse_date(std::string_view text, std::string_view format, int epoch) {
    const auto runs = runs_of(format);
    auto at = [&](std::size_t i) { return i < text.size() ? text[i] : ' '; };

    bool any_digit = false;
    for (const Run& r : runs)
        for (std::size_t k = 0; k < r.len; ++k)
            if (at(r.pos + k) != ' ') any_digit = true;
    if (!any_digit) return Date{};

    int year = -1, month = -1, day = -1;
    for (const Run& r : runs) {
        int value = 0, digits = 0;
        for (std::size_t k = 0; k < r.len; ++k) {
            char c = at(r.pos + k);
            if (c == ' ') continue; // a position not typed into
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        if (r.part == 'y')
            year = digits <= 2 ? year_in_epoch(value, epoch) : value;
        else if (r.part == 'm')
            month = value;
        else
            day = value;
    }
    if (!valid_date(year, month, day)) return std::nullopt;
    return date_of(year, month, day);
}

std::string date_mask(std::string_view format) {
    std::string out(format);
    for (auto& c : out)
        if (part_of(c)) c = '9';
    return out;
}

} // namespace rt
