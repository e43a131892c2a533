// The shape of an edit field for a value, and the two ways between a value
// and the text the field shows. The shape follows the value's type alone
// (no picture): a number gets a "9" per integer position and, when it has
// decimals, "." and a "9" per decimal, from the number's own width and
// decimals (a double at least the decimals setting's); a text is as wide as it is, trailing blanks
// included; a date is the date format with its letters turned into 9s; a logical is one position.
//
// Invariants: the text of a value always has the mask's length, and the
// literal positions of the mask (the decimal point, the date's separators)
// hold their literal; reading a text back gives a value of the type the form
// was made for, carrying the original number's width and decimals.
#pragma once

#include "vm/value.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt::get {

enum class Kind { Number, Text, Date, Logical };

struct EditForm {
    Kind kind = Kind::Text;
    // One character per position: '9' a digit position, 'X' any character,
    // 'L' a logical; anything else is a literal that the cursor steps over.
    std::string mask;
    int integer_positions = 0;            // numbers: the positions before the point
    int decimals = 0;                     // numbers: the positions after it
    int width = 0;                        // numbers: the width the value came with (kept)
    std::string date_format;              // dates
    CodePage code_page = CodePage::Cp437; // texts: what the text's bytes are in

    std::size_t size() const { return mask.size(); }
    bool editable(std::size_t pos) const {
        return pos < mask.size() && (mask[pos] == '9' || mask[pos] == 'X' || mask[pos] == 'L');
    }
};

// The form for a value, or nothing for a value that has no edit field
// (NIL, an array, an object). A double (of a binary field, whose
// descriptor need declare no decimals) is edited with at least
// `double_decimals` decimals, the decimals setting, so that a typed point is
// taken and a value shown with decimals in a picture is edited with them.
std::optional<EditForm> form_of(const Value& v, std::string_view date_format, int double_decimals);

// What the field shows for `v` (a value of the form's type). A number too
// wide for its positions shows asterisks in them, as a display picture does.
std::string text_of(const Value& v, const EditForm& f);

// The value a field's text stands for. Numbers: the digits before the point
// in the order typed (blanks between them ignored), the decimals by
// position (a blank one is 0), negative when a "-" stands anywhere. Dates:
// nothing when the text is no date that exists (a blank text is the blank
// date). Logicals: true for T or Y in either case.
std::optional<Value> value_of(std::string_view text, const EditForm& f, int epoch);

} // namespace rt::get
