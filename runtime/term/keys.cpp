// The Alt+letter codes follow the console keyboard's scan codes, which run
// along the three letter rows of the keyboard, not the alphabet.
#include "term/keys.hpp"

#include "text/cp437.hpp"

namespace rt::key {

int alt_of(int letter) {
    static constexpr int by_letter[26] = {
        AltA, AltB, AltC, AltD, AltE, AltF, AltG, AltH, AltI, AltJ, AltK, AltL, AltM,
        AltN, AltO, AltP, AltQ, AltR, AltS, AltT, AltU, AltV, AltW, AltX, AltY, AltZ,
    };
    if (letter >= 'a' && letter <= 'z') return by_letter[letter - 'a'];
    if (letter >= 'A' && letter <= 'Z') return by_letter[letter - 'A'];
    return 0;
}

int of_typed(char32_t c) {
    const auto b = cp437::from_unicode(c);
    return b && *b >= 0x80 ? *b : typed_char(c);
}

char32_t char_of(int k) {
    if (k >= 32 && k <= 255) return cp437::to_unicode(static_cast<std::uint8_t>(k));
    if (is_typed_char(k)) return static_cast<char32_t>(k - kTypedBase);
    return 0;
}

} // namespace rt::key
