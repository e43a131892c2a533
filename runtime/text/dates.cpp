// The calendar: proleptic Gregorian dates as Julian day numbers, and the
// eight-digit form YYYYMMDD that tables store. Years run from 1 to 9999, the
// years that four digits can write; Julian day 0 is the blank date, which no
// real date of that range can be.
#include "text/dates.hpp"

#include <cassert>

namespace rt {

namespace {

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

} // namespace

bool valid_date(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    return day >= 1 && day <= days_in_month(year, month);
}

Date date_of(int year, int month, int day) {
    assert(valid_date(year, month, day));
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return Date{day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045};
}

Ymd ymd_of(Date d) {
    if (d.is_blank()) return {};
    const int a = d.julian + 32044;
    const int b = (4 * a + 3) / 146097;
    const int c = a - 146097 * b / 4;
    const int e4 = (4 * c + 3) / 1461;
    const int e = c - 1461 * e4 / 4;
    const int m = (5 * e + 2) / 153;
    Ymd r;
    r.day = e - (153 * m + 2) / 5 + 1;
    r.month = m + 3 - 12 * (m / 10);
    r.year = 100 * b + e4 - 4800 + m / 10;
    return r;
}

std::string DTOS(Date d) {
    if (d.is_blank()) return std::string(8, ' ');
    Ymd v = ymd_of(d);
    std::string s(8, '0');
    auto put = [&](std::size_t end, int value, int digits) {
        for (int i = 0; i < digits; ++i, value /= 10)
            s[end - static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    put(3, v.year, 4);
    put(5, v.month, 2);
    put(7, v.day, 2);
    return s;
}

std::optional<Date> STOD(std::string_view s) {
    // Tables written by other programs leave an empty date as blanks or as
    // zeros; both mean the blank date.
    if (s.find_first_not_of(' ') == std::string_view::npos) return Date{};
    if (s == "00000000") return Date{};
    if (s.size() != 8) return std::nullopt;
    int v[3] = {0, 0, 0};
    static constexpr int kLen[3] = {4, 2, 2};
    std::size_t pos = 0;
    for (int part = 0; part < 3; ++part) {
        for (int i = 0; i < kLen[part]; ++i, ++pos) {
            char c = s[pos];
            if (c < '0' || c > '9') return std::nullopt;
            v[part] = v[part] * 10 + (c - '0');
        }
    }
    if (!valid_date(v[0], v[1], v[2])) return std::nullopt;
    return date_of(v[0], v[1], v[2]);
}

} // namespace rt
