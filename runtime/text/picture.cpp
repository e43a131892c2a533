// TRANSFORM: a value through a display picture. A picture is optional
// function letters after "@" (ended by the first blank) and a template of one
// character per output position. The output is exactly as wide as the
// template for a number, and never wider than it for a text; a picture with
// no template leaves the value in its default form, the functions applied.
//
// Number templates: "9" and "#" are digit positions, the first "." is the
// decimal point, "," is a thousands separator that shows only with a digit
// to its left; anything else stands as it is. The value is rounded to the
// template's decimals and right-aligned over the integer positions; a minus
// sign takes the free position just left of the first digit. A value that
// does not fit, sign included, shows "*" in every digit position, the
// separators kept, so that the column never shows a wrong number.
#include "text/picture.hpp"

#include "text/decimal.hpp"
#include "text/strings.hpp"
#include "vm/ascii.hpp"
#include "vm/error.hpp"

#include <algorithm>
#include <vector>

namespace rt {

namespace {

struct Picture {
    bool european = false;   // E: point and comma exchanged
    bool zero_blank = false; // Z: zero shown as blanks
    bool upper = false;      // !: letters in upper case
    bool yes_no = false;     // Y: a logical as Y or N
    std::string_view tmpl;
};

Picture parse_picture(std::string_view picture) {
    Picture p;
    p.tmpl = picture;
    if (picture.empty() || picture.front() != '@') return p;
    std::size_t blank = picture.find(' ');
    std::string_view functions =
        picture.substr(1, blank == std::string_view::npos ? std::string_view::npos : blank - 1);
    p.tmpl = blank == std::string_view::npos ? std::string_view() : picture.substr(blank + 1);
    // Letters that concern the edit field only (S, R, K ...) change nothing here.
    for (char c : functions) {
        const char f = upper_ascii(c);
        if (f == 'E')
            p.european = true;
        else if (f == 'Z')
            p.zero_blank = true;
        else if (f == '!')
            p.upper = true;
        else if (f == 'Y')
            p.yes_no = true;
    }
    return p;
}

bool is_digit_slot(char c) { return c == '9' || c == '#'; }

void exchange_point_and_comma(std::string& s) {
    for (auto& c : s) {
        if (c == '.')
            c = ',';
        else if (c == ',')
            c = '.';
    }
}

std::string overflow(std::string_view tmpl) {
    std::string out(tmpl);
    for (auto& c : out)
        if (is_digit_slot(c)) c = '*';
    return out;
}

std::string number_by_template(const Number& n, std::string_view tmpl, bool zero_blank) {
    const std::size_t point = tmpl.find('.');
    std::vector<std::size_t> int_slots, frac_slots;
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        if (!is_digit_slot(tmpl[i])) continue;
        (point != std::string_view::npos && i > point ? frac_slots : int_slots).push_back(i);
    }

    auto d = text::round_decimal(n, static_cast<int>(frac_slots.size()));
    if (!d) return overflow(tmpl);
    if (zero_blank && d->is_zero()) return std::string(tmpl.size(), ' ');

    // A zero integer part shows as one "0" when the template has room for it.
    std::string digits = d->integer == "0" && int_slots.empty() ? std::string() : d->integer;
    if (digits.size() > int_slots.size()) return overflow(tmpl);

    std::string out(tmpl);
    for (std::size_t i : int_slots) out[i] = ' ';
    const std::size_t first = int_slots.size() - digits.size();
    for (std::size_t k = 0; k < digits.size(); ++k) out[int_slots[first + k]] = digits[k];
    for (std::size_t k = 0; k < frac_slots.size(); ++k) out[frac_slots[k]] = d->fraction[k];

    // The first digit stands at this index (or the point, when there is none).
    const std::size_t lead =
        digits.empty() ? (point == std::string_view::npos ? tmpl.size() : point) : int_slots[first];
    for (std::size_t i = 0; i < tmpl.size(); ++i)
        if (tmpl[i] == ',' && (point == std::string_view::npos || i < point) && i < lead)
            out[i] = ' ';

    if (d->negative) {
        std::size_t i = lead;
        while (i > 0 && !is_digit_slot(tmpl[i - 1]) && tmpl[i - 1] != ',') --i;
        if (i == 0) return overflow(tmpl);
        out[i - 1] = '-';
    }
    return out;
}

// Template characters that show the text's own character at their position.
bool is_text_slot(char c) {
    return std::string_view("XxAaNnLlYy9#").find(c) != std::string_view::npos;
}

std::string text_by_template(std::string_view s, std::string_view tmpl, bool upper) {
    const std::size_t len = std::min(s.size(), tmpl.size());
    std::string out(len, ' ');
    for (std::size_t i = 0; i < len; ++i) {
        const char t = tmpl[i];
        if (t == '!')
            out[i] = upper_ascii(s[i]);
        else if (is_text_slot(t))
            out[i] = upper ? upper_ascii(s[i]) : s[i];
        else
            out[i] = t; // a literal of the template replaces the character
    }
    return out;
}

} // namespace

std::string TRANSFORM(const Value& v, std::string_view picture) {
    const Picture p = parse_picture(picture);
    if (v.is_number()) {
        std::string out;
        if (p.tmpl.empty()) {
            out = display_form(v);
            const auto shown = text::round_decimal(v.number(), v.number().decimals());
            if (p.zero_blank && shown && shown->is_zero()) out.assign(out.size(), ' ');
        } else {
            out = number_by_template(v.number(), p.tmpl, p.zero_blank);
        }
        if (p.european) exchange_point_and_comma(out);
        return out;
    }
    if (v.is_string()) {
        if (p.tmpl.empty()) return p.upper ? UPPER(v.string()) : v.string();
        return text_by_template(v.string(), p.tmpl, p.upper);
    }
    if (v.is_logical()) {
        const bool yn =
            p.yes_no || (!p.tmpl.empty() && (p.tmpl.front() == 'Y' || p.tmpl.front() == 'y'));
        if (yn) return v.logical() ? "Y" : "N";
        return v.logical() ? "T" : "F";
    }
    if (v.is_date() || v.is_nil()) return display_form(v);
    // Only a number, a text, a date or a logical has a picture form.
    raise(Error::base(errcode::base::TransformArgument, "TRANSFORM").allow_default());
    return {};
}

} // namespace rt
