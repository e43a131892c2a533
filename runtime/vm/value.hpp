// The runtime's value: NIL, number, character string, date, logical, array
// or object. A number remembers the width and decimals it came with (a table
// field's value carries the field's own), because the edit field and the
// default display form are built from them. Whole numbers are kept as 64-bit
// integers so that no digit of a wide integer field is lost on the way from
// the file to the edit field and back. Strings are raw CP437 bytes. Arrays and
// objects are shared by reference, as the language has them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

struct Nil {
    bool operator==(const Nil&) const = default;
};

class Number {
  public:
    Number() = default;
    // A whole number; width 0 means "no width of its own".
    static Number integer(std::int64_t v, int width = 0);
    // A number with decimals; decimals < 0 is not allowed.
    static Number real(double v, int width = 0, int decimals = 0);

    bool is_integer() const { return is_integer_; }
    std::int64_t as_integer() const;
    double as_double() const;
    int width() const { return width_; }
    int decimals() const { return decimals_; }
    bool is_zero() const;
    bool is_negative() const;

    bool operator==(const Number& o) const;

  private:
    bool is_integer_ = true;
    std::int64_t i_ = 0;
    double d_ = 0.0;
    int width_ = 0;
    int decimals_ = 0;
};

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
    Value(const char* s) : v_(std::string(s)) {}
    Value(Date d) : v_(d) {}
    Value(bool b) : v_(b) {}
    Value(ArrayRef a) : v_(std::move(a)) {}
    Value(ObjectRef o) : v_(std::move(o)) {}
    // Whole numbers from C++ code, no width of their own.
    static Value of(std::int64_t n) { return Value(Number::integer(n)); }
    static Value make_array(Array elements = {}) { return Value(std::make_shared<Array>(std::move(elements))); }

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
    Date date() const;
    bool logical() const;
    const ArrayRef& array() const;
    const ObjectRef& object() const;

    // The type letter the language uses: U, N, C, D, L, A, O. Values of the
    // same letter are of the same type.
    char type_letter() const;

    // Same type and same value; arrays and objects by identity.
    bool operator==(const Value& o) const;

  private:
    std::variant<Nil, Number, std::string, Date, bool, ArrayRef, ObjectRef> v_;
};

} // namespace rt
