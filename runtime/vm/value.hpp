// The runtime's value: NIL, number, character string, date, logical, array
// or object. A number remembers the width and decimals it came with (a table
// field's value carries the field's own), because the edit field and the
// default display form are built from them. A number read from a field's
// digits or typed into an edit field is exact: a count of units of
// 10^-scale in 128 bits, which holds every value of the widest numeric field
// (20 positions) with room to spare, so that no digit is lost on the way from
// the file to the screen, the edit field and back; only numbers made from a
// binary double (the binary floating-point fields) are doubles. Strings are
// raw bytes with the code page they are in: CP437 for the runtime's own, a
// table's for its text fields (vm/code_page.hpp). Arrays and objects are
// shared by reference, as the language has them.
#pragma once

#include "vm/code_page.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

__extension__ using Int128 = __int128;

struct Nil {
    bool operator==(const Nil&) const = default;
};

class Number {
  public:
    Number() = default;
    // The most units an exact number holds: 38 digits.
    static constexpr int kMaxDigits = 38;

    // A whole number, exact; width 0 means "no width of its own".
    static Number integer(std::int64_t v, int width = 0);
    // units x 10^-scale, exact; |units| < 10^38 and 0 <= scale <= 38.
    static Number exact(Int128 units, int scale, int width = 0, int decimals = 0);
    // A binary double; decimals < 0 is not allowed.
    static Number real(double v, int width = 0, int decimals = 0);

    bool is_exact() const { return exact_; }
    Int128 units() const { return units_; } // exact numbers
    int scale() const { return scale_; }    // exact numbers
    // The nearest whole number, half away from zero, held to 64 bits.
    std::int64_t as_integer() const;
    // The nearest double.
    double as_double() const;
    int width() const { return width_; }
    int decimals() const { return decimals_; }
    bool is_zero() const;

    bool operator==(const Number& o) const;

  private:
    bool exact_ = true;
    Int128 units_ = 0;
    int scale_ = 0;
    double d_ = 0.0;
    int width_ = 0;
    int decimals_ = 0;
};

// The decimal digits of |v|, without leading zeros ("0" for 0).
std::string digits_of(Int128 v);

// A calendar date as a Julian day number; 0 is the blank (empty) date.
struct Date {
    std::int32_t julian = 0;
    bool is_blank() const { return julian == 0; }
    bool operator==(const Date&) const = default;
};

class Value;
using Array = std::vector<Value>;
using ArrayRef = std::shared_ptr<Array>;

// An object that answers messages sent to it by name (upper-case).
class Object {
  public:
    virtual ~Object() = default;
    virtual Value send(std::string_view message, const std::vector<Value>& args) = 0;
};
using ObjectRef = std::shared_ptr<Object>;

class Value {
  public:
    Value() = default;
    Value(Nil) {}
    Value(Number n) : v_(n) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string s, CodePage cp) : v_(std::move(s)), code_page_(cp) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Date d) : v_(d) {}
    Value(bool b) : v_(b) {}
    Value(ArrayRef a) : v_(std::move(a)) {}
    Value(ObjectRef o) : v_(std::move(o)) {}
    // Whole numbers from C++ code, no width of their own.
    static Value of(std::int64_t n) { return Value(Number::integer(n)); }
    static Value make_array(Array elements = {}) {
        return Value(std::make_shared<Array>(std::move(elements)));
    }

    bool is_nil() const { return v_.index() == 0; }
    bool is_number() const { return v_.index() == 1; }
    bool is_string() const { return v_.index() == 2; }
    bool is_date() const { return v_.index() == 3; }
    bool is_logical() const { return v_.index() == 4; }
    bool is_array() const { return v_.index() == 5; }
    bool is_object() const { return v_.index() == 6; }

    // Accessors; calling the wrong one is a programming error (asserted).
    const Number& number() const;
    const std::string& string() const;
    // The code page of a string's bytes (CP437 for every other value).
    CodePage code_page() const { return code_page_; }
    Date date() const;
    bool logical() const;
    const ArrayRef& array() const;
    const ObjectRef& object() const;

    // The type letter the language uses: U, N, C, D, L, A, O. Values of the
    // same letter are of the same type.
    char type_letter() const;

    // Same type and same value; arrays and objects by identity. Strings of
    // two code pages are equal only where their bytes are plain ASCII.
    bool operator==(const Value& o) const;

  private:
    std::variant<Nil, Number, std::string, Date, bool, ArrayRef, ObjectRef> v_;
    CodePage code_page_ = CodePage::Cp437;
};

} // namespace rt
