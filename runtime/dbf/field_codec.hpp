// A field's bytes in the record and the runtime value they mean, both ways.
//
// Reading never fails: whatever the bytes are, a value of the field's type
// comes back (a number that cannot be read is 0, a date that does not exist
// is the blank date). Writing either gives exactly `width` bytes for the
// field or says why the value cannot be stored; it never gives bytes that
// read back as something other than the value (no asterisks for a number
// too wide, no cut digits).
#pragma once

#include "dbf/header.hpp"
#include "vm/value.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace rt::dbf {

// The value of field `f` whose bytes are `bytes` (exactly f.width of them).
// Numbers carry the field's width and decimals; a float field's (F) and a
// double's (B, O) more where the value has more than the descriptor
// declares. Memo-file fields read as an empty text: no memo file is opened.
// A variable-length field (V, Q) holds its value in all its bytes, or, where
// its bit in the null flags says it is `shorter`, in as many as its last
// byte counts; its value is that text padded with blanks to the field's
// width, as a text field's is.
Value decode_field(const FieldDesc& f, std::span<const std::uint8_t> bytes, bool shorter = false);

enum class EncodeFailure {
    Type,  // the value is not of a type the field holds
    Width, // a number with more digits than the field has room for
};

// The field's bytes for `v`, or why it cannot be stored. A float field (F)
// is written with the decimals the value carries where they are more than
// the declared ones, never rounded to fewer. `current` are the
// field's bytes before the write, when it has them: a datetime given a date
// keeps the time of day they hold.
std::variant<std::string, EncodeFailure> encode_field(const FieldDesc& f, const Value& v,
                                                      std::span<const std::uint8_t> current = {});

// A variable-length field's bytes and whether they are fewer than its width.
struct VarlengthBytes {
    std::string bytes; // exactly the field's width
    bool shorter = false;
};

// A variable-length field's bytes for `v`, laid out as the format has it:
// the text without its trailing blanks, then, when it is shorter than the
// field, NULs and its length in the last byte (and `shorter` set); a text
// that fills the field takes all its bytes. A value the field's `current`
// bytes already read as leaves them as they are.
std::variant<VarlengthBytes, EncodeFailure> encode_varlength(const FieldDesc& f, const Value& v,
                                                             std::span<const std::uint8_t> current,
                                                             bool current_shorter);

// The bytes of a field on the blank record after the last one: blanks,
// or zero bytes for the binary types (so that they read as 0 and the
// blank date, like the blank of every other type).
std::string blank_bytes(const FieldDesc& f);

// A number as it stands in a numeric field: right-aligned in `width`
// with `decimals` decimals, rounded half away from zero; a width failure
// when it needs more positions than `width` (or is not a finite number).
std::variant<std::string, EncodeFailure> encode_number(const Number& n, int width, int decimals);

} // namespace rt::dbf
