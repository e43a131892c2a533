// Value accessors and comparisons.
#include "vm/value.hpp"

#include <cassert>
#include <cmath>

namespace rt {

Number Number::integer(std::int64_t v, int width) {
    Number n;
    n.is_integer_ = true;
    n.i_ = v;
    n.d_ = static_cast<double>(v);
    n.width_ = width;
    n.decimals_ = 0;
    return n;
}

Number Number::real(double v, int width, int decimals) {
    assert(decimals >= 0);
    Number n;
    n.is_integer_ = false;
    n.d_ = v;
    n.i_ = 0;
    n.width_ = width;
    n.decimals_ = decimals;
    return n;
}

std::int64_t Number::as_integer() const {
    if (is_integer_) return i_;
    return static_cast<std::int64_t>(std::llround(d_));
}

double Number::as_double() const { return is_integer_ ? static_cast<double>(i_) : d_; }

bool Number::is_zero() const { return is_integer_ ? i_ == 0 : d_ == 0.0; }

bool Number::is_negative() const { return is_integer_ ? i_ < 0 : d_ < 0.0; }

bool Number::operator==(const Number& o) const {
    if (is_integer_ && o.is_integer_) return i_ == o.i_;
    return as_double() == o.as_double();
}

const Number& Value::number() const {
    assert(is_number());
    return std::get<Number>(v_);
}
const std::string& Value::string() const {
    assert(is_string());
    return std::get<std::string>(v_);
}
Date Value::date() const {
    assert(is_date());
    return std::get<Date>(v_);
}
bool Value::logical() const {
    assert(is_logical());
    return std::get<bool>(v_);
}
const ArrayRef& Value::array() const {
    assert(is_array());
    return std::get<ArrayRef>(v_);
}
const ObjectRef& Value::object() const {
    assert(is_object());
    return std::get<ObjectRef>(v_);
}

char Value::type_letter() const {
    static constexpr char letters[] = {'U', 'N', 'C', 'D', 'L', 'A', 'O'};
    return letters[v_.index()];
}

bool Value::operator==(const Value& o) const { return v_ == o.v_; }

} // namespace rt
