// Field bytes to values and back, by field type.
#include "dbf/field_codec.hpp"

#include "text/code_pages.hpp"
#include "text/dates.hpp"
#include "text/decimal.hpp"
#include "text/strings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace rt::dbf {

namespace {

bool blank(std::uint8_t c) { return c == ' ' || c == 0; }

std::string as_text(std::span<const std::uint8_t> b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// The digits of a numeric field: blanks (and the NULs some writers pad with)
// around the number and between its sign and its digits are allowed; any
// other character makes the field unreadable, which reads as 0.
struct Digits {
    bool negative = false;
    std::string integer, fraction;
};

std::optional<Digits> scan_number(std::span<const std::uint8_t> b) {
    std::size_t i = 0, n = b.size();
    auto skip = [&] {
        while (i < n && blank(b[i])) ++i;
    };
    Digits d;
    skip();
    if (i < n && (b[i] == '-' || b[i] == '+')) {
        d.negative = b[i] == '-';
        ++i;
        skip();
    }
    while (i < n && b[i] >= '0' && b[i] <= '9') d.integer += static_cast<char>(b[i++]);
    if (i < n && b[i] == '.') {
        ++i;
        while (i < n && b[i] >= '0' && b[i] <= '9') d.fraction += static_cast<char>(b[i++]);
    }
    skip();
    if (i != n || (d.integer.empty() && d.fraction.empty())) return std::nullopt;
    return d;
}

// The most decimals a double is given for what it holds: the shortest form
// of most doubles needs far fewer, and the number's width (20) keeps a
// position before the point.
constexpr int kMostDoubleDecimals = 18;

// The decimals a number needs so that no digit of it is lost: an exact
// number's own, a double's in its shortest decimal form.
int decimals_held(const Number& n) {
    if (n.is_exact()) return n.scale();
    const auto d = text::round_decimal(n, kMostDoubleDecimals);
    if (!d) return 0;
    const std::size_t last = d->fraction.find_last_not_of('0');
    return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

Value decode_number(const FieldDesc& f, std::span<const std::uint8_t> b) {
    auto d = scan_number(b);
    if (!d) return Value(Number::exact(0, 0, f.width, f.decimals));
    // A float field (F) holds the decimals its writer gave it, whatever its
    // descriptor declares: the value carries them, so that it is shown and
    // edited with all of them. A numeric field (N) has the declared ones.
    const int decimals =
        f.type == 'F' ? std::max(f.decimals, static_cast<int>(d->fraction.size())) : f.decimals;
    return Value(text::number_of_digits(d->negative, d->integer, d->fraction, f.width, decimals));
}

// A float field's digits for `n`: with the declared decimals, or as many
// more as the value carries (those it was read or typed with, else those it
// needs), so that a value is never rounded away by a descriptor that
// declares fewer decimals than its writer gave it.
std::variant<std::string, EncodeFailure> encode_float(const Number& n, const FieldDesc& f) {
    const int needed = std::max(f.decimals, decimals_held(n));
    auto wide = encode_number(n, f.width, std::max(needed, n.decimals()));
    if (std::holds_alternative<std::string>(wide) || n.decimals() <= needed) return wide;
    return encode_number(n, f.width, needed);
}

std::int64_t le_int(std::span<const std::uint8_t> b, std::size_t bytes) {
    std::uint64_t u = 0;
    for (std::size_t i = 0; i < bytes; ++i) u |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    if (bytes < 8 && (u >> (8 * bytes - 1)) & 1) u |= ~std::uint64_t{0} << (8 * bytes);
    return static_cast<std::int64_t>(u);
}

std::string le_bytes(std::uint64_t u, std::size_t bytes) {
    std::string s(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

double le_double(std::span<const std::uint8_t> b) {
    auto u = static_cast<std::uint64_t>(le_int(b, 8));
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

Date julian_date(std::int64_t jd) {
    // Only dates of the calendar the runtime knows (years 1 to 9999).
    if (jd < date_of(1, 1, 1).julian || jd > date_of(9999, 12, 31).julian) return Date{};
    return Date{static_cast<std::int32_t>(jd)};
}

bool memo_pointer(const FieldDesc& f) {
    return f.type == 'M' || f.type == 'G' || f.type == 'P' || f.type == 'W' ||
           (f.type == 'B' && f.width == 10);
}

// `n` as a count of units of 10^-places for a binary integer field,
// rounded half away from zero; nothing outside lo..hi.
std::optional<std::int64_t> units_of(const Number& n, int places, std::int64_t lo,
                                     std::int64_t hi) {
    auto d = text::round_decimal(n, places);
    if (!d) return std::nullopt;
    const std::string all = d->integer + d->fraction;
    // Beyond 64 bits whatever the sign: then out of range anyway.
    if (all.size() > 19) return std::nullopt;
    std::uint64_t m = 0;
    std::from_chars(all.data(), all.data() + all.size(), m);
    const Int128 v = d->negative ? -static_cast<Int128>(m) : static_cast<Int128>(m);
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

// A text value as the table's code page has it, cut to the field's width:
// a text of another code page is stored as the same letters in the
// table's; one the table's code page lacks cannot be stored.
std::optional<std::string> text_in_table(const FieldDesc& f, const Value& v) {
    if (!v.is_string()) return std::nullopt;
    auto in_table = code_pages::convert(v.string(), v.code_page(), f.code_page);
    if (in_table) in_table->resize(std::min(in_table->size(), static_cast<std::size_t>(f.width)));
    return in_table;
}

} // namespace

Value decode_field(const FieldDesc& f, std::span<const std::uint8_t> b, bool shorter) {
    if (memo_pointer(f)) return Value(std::string());
    if (f.type == 'V' || f.type == 'Q') {
        // A count beyond the bytes before the last one is no count: they
        // are all there is.
        const std::size_t used =
            shorter && !b.empty() ? std::min<std::size_t>(b.back(), b.size() - 1) : b.size();
        std::string text = as_text(b.first(used));
        text.resize(b.size(), ' ');
        return Value(std::move(text), f.code_page);
    }
    switch (f.type) {
    case 'N':
    case 'F': return decode_number(f, b);
    case 'D': return Value(STOD(as_text(b)).value_or(Date{}));
    case 'L': {
        std::uint8_t c = b.empty() ? ' ' : b[0];
        return Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    case 'I':
    case '+': return Value(Number::integer(le_int(b, 4), 11));
    case 'Y': return Value(Number::exact(le_int(b, 8), 4, 20, 4));
    case 'B':
    case 'O': {
        // A double carries the decimals its value has beside the declared
        // ones (a writer may declare none for any value).
        const double v = le_double(b);
        const Number n = Number::real(std::isfinite(v) ? v : 0.0, 20, f.decimals);
        return Value(Number::real(n.as_double(), 20, std::max(f.decimals, decimals_held(n))));
    }
    case 'T':
    case '@': return Value(julian_date(le_int(b, 4)));
    default:
        return Value(as_text(b),
                     f.code_page); // C, and the variable-length and null-flag fields V, Q, 0
    }
}

std::string blank_bytes(const FieldDesc& f) {
    const auto width = static_cast<std::size_t>(f.width);
    switch (f.type) {
    case 'I':
    case '+':
    case 'Y':
    case 'T':
    case '@':
    case 'O': return std::string(width, '\0');
    case 'B': return std::string(width, f.width == 8 ? '\0' : ' ');
    default: return std::string(width, ' ');
    }
}

std::variant<std::string, EncodeFailure> encode_number(const Number& n, int width, int decimals) {
    // STR reads a width below 1 as the number's own; a field has no such width.
    if (width < 1) return EncodeFailure::Width;
    std::string s = STR(n, width, decimals);
    if (s.front() == '*') return EncodeFailure::Width;
    return s;
}

std::variant<std::string, EncodeFailure> encode_field(const FieldDesc& f, const Value& v,
                                                      std::span<const std::uint8_t> current) {
    const auto width = static_cast<std::size_t>(f.width);
    if (memo_pointer(f) || f.type == '0') return EncodeFailure::Type;
    switch (f.type) {
    case 'N':
        if (!v.is_number()) return EncodeFailure::Type;
        return encode_number(v.number(), f.width, f.decimals);
    case 'F':
        if (!v.is_number()) return EncodeFailure::Type;
        return encode_float(v.number(), f);
    case 'D':
        if (!v.is_date()) return EncodeFailure::Type;
        return DTOS(v.date());
    case 'L':
        if (!v.is_logical()) return EncodeFailure::Type;
        return std::string(v.logical() ? "T" : "F");
    case 'I':
    case '+': {
        if (!v.is_number()) return EncodeFailure::Type;
        auto i = units_of(v.number(), 0, INT32_MIN, INT32_MAX);
        if (!i) return EncodeFailure::Width;
        return le_bytes(static_cast<std::uint64_t>(*i), 4);
    }
    case 'Y': {
        if (!v.is_number()) return EncodeFailure::Type;
        auto i = units_of(v.number(), 4, INT64_MIN, INT64_MAX);
        if (!i) return EncodeFailure::Width;
        return le_bytes(static_cast<std::uint64_t>(*i), 8);
    }
    case 'B':
    case 'O': {
        if (!v.is_number()) return EncodeFailure::Type;
        double d = v.number().as_double();
        if (!std::isfinite(d)) return EncodeFailure::Width;
        std::uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        return le_bytes(u, 8);
    }
    case 'T':
    case '@': {
        if (!v.is_date()) return EncodeFailure::Type;
        // Day number, then milliseconds since midnight. A value of the
        // runtime is a date only: the time of day stays what the field
        // holds, and the blank date blanks the whole field.
        if (v.date().is_blank()) return std::string(8, '\0');
        std::string time = current.size() == 8 ? as_text(current.subspan(4)) : le_bytes(0, 4);
        return le_bytes(static_cast<std::uint32_t>(v.date().julian), 4) + time;
    }
    case 'V':
    case 'Q': {
        auto r = encode_varlength(f, v, current, false);
        if (auto* failure = std::get_if<EncodeFailure>(&r)) return *failure;
        return std::get<VarlengthBytes>(std::move(r)).bytes;
    }
    default: { // C
        auto in_table = text_in_table(f, v);
        if (!in_table) return EncodeFailure::Type;
        in_table->resize(width, ' ');
        return *std::move(in_table);
    }
    }
}

std::variant<VarlengthBytes, EncodeFailure> encode_varlength(const FieldDesc& f, const Value& v,
                                                             std::span<const std::uint8_t> current,
                                                             bool current_shorter) {
    auto text = text_in_table(f, v);
    if (!text) return EncodeFailure::Type;
    const auto width = static_cast<std::size_t>(f.width);
    if (current.size() == width && decode_field(f, current, current_shorter) == v)
        return VarlengthBytes{as_text(current), current_shorter};
    const std::size_t end = text->find_last_not_of(' ');
    text->resize(end == std::string::npos ? 0 : end + 1);
    if (text->size() == width) return VarlengthBytes{*std::move(text), false};
    const char length = static_cast<char>(text->size());
    text->resize(width - 1, '\0');
    *text += length;
    return VarlengthBytes{*std::move(text), true};
}

} // namespace rt::dbf
