// Letter case for names, pictures and texts. Only the ASCII letters have a
// case: the CP437 bytes above 0x7F are kept as they are, whatever the
// locale of the process says about them.
#pragma once

namespace rt {

constexpr char upper_ascii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace rt
