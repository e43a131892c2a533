// Calendar dates: Julian day numbers, the date format of the settings
// ("mm/dd/yy", "MM/DD/YYYY" ...), and the eight-digit form YYYYMMDD that
// tables store.
#pragma once

#include "vm/value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct Ymd {
    int year = 0, month = 0, day = 0;
};

bool valid_date(int year, int month, int day);
Date date_of(int year, int month, int day); // must be valid
Ymd ymd_of(Date d);                         // the blank date: all zero

// "YYYYMMDD" or eight blanks for the blank date.
std::string DTOS(Date d);
// From "YYYYMMDD"; blanks give the blank date; nothing when not a real date.
std::optional<Date> STOD(std::string_view s);

// The date in a date format (letters y, m, d in any case, other characters
// kept); the blank date as the format's shape with blanks for the digits.
std::string format_date(Date d, std::string_view format);
// Reads a text laid out as the date format. All digit positions blank: the
// blank date. Nothing when the date does not exist. A two-digit year is
// taken in the century of the epoch setting (1900).
std::optional<Date> parse_date(std::string_view text, std::string_view format, int epoch = 1900);

// The edit mask of a date format: each of its letters replaced by a 9.
std::string date_mask(std::string_view format);

} // namespace rt
