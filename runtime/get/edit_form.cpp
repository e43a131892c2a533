// Edit forms by type, and values to field texts and back.
#include "get/edit_form.hpp"

#include "text/dates.hpp"
#include "text/decimal.hpp"
#include "text/strings.hpp"

#include <algorithm>

namespace rt::get {

namespace {

EditForm number_form(const Number& n, int double_decimals) {
    EditForm f;
    f.kind = Kind::Number;
    f.width = n.width();
    // An exact number keeps its own decimals; any other gets at least `double_decimals`, so one
    // with 0 decimals under a setting of 2 is edited with 2.
    f.decimals = n.is_exact() ? n.decimals() : std::max(n.decimals(), double_decimals);
    // A number without a width of its own is edited in the width it shows in.
    const int shown = n.width() > 0 ? n.width() : static_cast<int>(STR(n).size());
    // The point takes one position: 8 shown with 2 decimals leaves 5 integer positions and the
    // mask 99999.99. The floor of 0 keeps the count from going negative when the decimals fill the
    // width.
    f.integer_positions = f.decimals > 0 ? std::max(shown - f.decimals - 1, 0) : shown;
    f.mask.assign(static_cast<std::size_t>(f.integer_positions), '9');
    if (f.decimals > 0) {
        f.mask += '.';
        f.mask.append(static_cast<std::size_t>(f.decimals), '9');
    }
    return f;
}

// STR's text of the number in the field's width; a number too wide for the
// field shows asterisks in its digit positions and keeps the point.
std::string number_text(const Number& n, const EditForm& f) {
    std::string out = STR(n, static_cast<int>(f.size()), f.decimals);
    if (out.front() != '*') return out;
    out = f.mask;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (f.editable(i)) out[i] = '*';
    return out;
}

// Reads digits by their place in the form, not as a parsed number, so blanks between them do no
// harm. With 5 integer positions, "  -12.5 " gives the integer digits "12", the fraction "50" and
// a negative sign.
Value number_value(std::string_view text, const EditForm& f) {
    const auto ip = std::min(static_cast<std::size_t>(f.integer_positions), text.size());
    // The sign counts wherever it stands, because EditBuffer::type accepts one at any editable
    // position.
    const bool negative = text.find('-') != std::string_view::npos;
    std::string integer;
    for (std::size_t i = 0; i < ip; ++i)
        if (text[i] >= '0' && text[i] <= '9') integer += text[i];
    std::string fraction;
    // Starts past the point. A blank becomes 0 instead of being dropped, or later digits would
    // move up: " 5" after the point is 05, not 5.
    for (std::size_t i = ip + 1; i < text.size(); ++i)
        fraction += text[i] >= '0' && text[i] <= '9' ? text[i] : '0';
    return Value(text::number_of_digits(negative, integer, fraction, f.width, f.decimals));
}

} // namespace

std::optional<EditForm> form_of(const Value& v, std::string_view date_format, int double_decimals) {
    EditForm f;
    if (v.is_number()) return number_form(v.number(), double_decimals);
    if (v.is_string()) {
        f.kind = Kind::Text;
        // One position per byte, so an empty string gives an empty mask.
        f.mask.assign(v.string().size(), 'X');
        f.code_page = v.code_page();
        return f;
    }
    if (v.is_date()) {
        f.kind = Kind::Date;
        f.date_format = std::string(date_format);
        f.mask = date_mask(date_format);
        return f;
    }
    if (v.is_logical()) {
        f.kind = Kind::Logical;
        f.mask = "L";
        return f;
    }
    return std::nullopt;
}

// The accessor is picked by the form's kind, not the value's, so `f` must come from form_of on a
// value of the same type.
std::string text_of(const Value& v, const EditForm& f) {
    switch (f.kind) {
    case Kind::Number: return number_text(v.number(), f);
    case Kind::Text: return v.string();
    case Kind::Date: return format_date(v.date(), f.date_format);
    case Kind::Logical: return v.logical() ? "T" : "F";
    }
    return std::string();
}

std::optional<Value> value_of(std::string_view text, const EditForm& f, int epoch) {
    switch (f.kind) {
    case Kind::Number: return number_value(text, f);
    case Kind::Text: return Value(std::string(text), f.code_page);
    case Kind::Date: {
        auto d = parse_date(text, f.date_format, epoch);
        // The one kind that can fail here; EditBuffer::leave relies on the empty result to keep
        // the cursor in the field.
        if (!d) return std::nullopt;
        return Value(*d);
    }
    case Kind::Logical: {
        const char c = text.empty() ? ' ' : text[0];
        // Anything else, a blanked field included, reads as false.
        return Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    }
    return std::nullopt;
}

} // namespace rt::get
