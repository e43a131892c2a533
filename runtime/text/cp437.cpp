// The code page 437 glyph table and its reverse. The table is the one the
// console shows: the control range 0x01-0x1F and 0x7F as their pictures, so
// that no byte of the screen is ever sent to a terminal as a control
// character. NUL shows as a blank, as on the console; it is the only byte
// whose glyph does not lead back to it (the blank reads back as 0x20).
//
// The reverse lookup is a sorted table built at compile time: a binary search
// per character, no allocation, no start-up cost.
#include "text/cp437.hpp"

#include "text/utf8.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace rt::cp437 {

namespace {

// clang-format off
constexpr std::array<char16_t, 256> kGlyph = {
    // 0x00-0x1F: the console's pictures of the control bytes (NUL blank)
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',
    // 0x20-0x7F: ASCII, with the house for DEL
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'⌂',
    // 0x80-0xAF: accented letters, currency and punctuation
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    // 0xB0-0xDF: shades, box drawing and blocks
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    // 0xE0-0xFF: Greek letters and mathematical signs, ending with the no-break space
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};
// clang-format on

// Look-alikes that other code pages and fonts use for the same glyphs; they
// read back to the CP437 byte so that pasted text keeps its meaning.
constexpr std::array<std::pair<char16_t, std::uint8_t>, 7> kAliases = {{
    {u'\u03B2', 0xE1}, // Greek beta for the sharp s
    {u'\u03BC', 0xE6}, // Greek mu for the micro sign
    {u'\u2126', 0xEA}, // the ohm sign for omega
    {u'\u2205', 0xED}, // the empty set for phi
    {u'\u2208', 0xEE}, // element-of for epsilon
    {u'\u2211', 0xE4}, // n-ary summation for sigma
    {u'\u22C5', 0xFA}, // the dot operator for the middle dot
}};

using Entry = std::pair<char16_t, std::uint8_t>;
constexpr std::size_t kReverseSize = 255 + kAliases.size(); // every byte but NUL

constexpr std::array<Entry, kReverseSize> make_reverse() {
    std::array<Entry, kReverseSize> r{};
    std::size_t n = 0;
    for (std::size_t b = 1; b < 256; ++b) r[n++] = {kGlyph[b], static_cast<std::uint8_t>(b)};
    for (const auto& a : kAliases) r[n++] = a;
    std::sort(r.begin(), r.end());
    return r;
}

constexpr std::array<Entry, kReverseSize> kReverse = make_reverse();

constexpr bool reverse_is_unique() {
    for (std::size_t i = 1; i < kReverse.size(); ++i)
        if (kReverse[i].first == kReverse[i - 1].first) return false;
    return true;
}
static_assert(reverse_is_unique(), "every glyph of the table must lead back to one byte");

// Decodes one UTF-8 sequence at s[i]; advances i. A byte that cannot start
// or continue a sequence yields nothing and consumes itself; a well-formed
// sequence for an overlong form, a surrogate or a code point past U+10FFFF
// yields nothing and consumes the whole sequence.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t c;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return std::nullopt;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char bk = byte(i + static_cast<std::size_t>(k));
        if ((bk & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        c = (c << 6) | (bk & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return c;
}

} // namespace

char32_t to_unicode(std::uint8_t b) { return kGlyph[b]; }

std::optional<std::uint8_t> from_unicode(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return static_cast<std::uint8_t>(c);
    // The control characters themselves are not glyphs: only their pictures are.
    if (c < 0x20 || c == 0x7F || c > 0xFFFF) return std::nullopt;
    auto key = static_cast<char16_t>(c);
    auto it = std::lower_bound(kReverse.begin(), kReverse.end(), key,
                               [](const Entry& e, char16_t k) { return e.first < k; });
    if (it == kReverse.end() || it->first != key) return std::nullopt;
    return it->second;
}

std::string to_utf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() * 3);
    for (char ch : cp437) rt::append_utf8(out, to_unicode(static_cast<std::uint8_t>(ch)));
    return out;
}

std::string lines_to_utf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (std::size_t begin = 0; begin <= cp437.size();) {
        const std::size_t end = std::min(cp437.find('\n', begin), cp437.size());
        out += to_utf8(cp437.substr(begin, end - begin));
        if (end == cp437.size()) break;
        out += '\n';
        begin = end + 1;
    }
    return out;
}

std::string from_utf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = next_code_point(utf8, i);
        auto b = c ? from_unicode(*c) : std::nullopt;
        out += b ? static_cast<char>(*b) : '?';
    }
    return out;
}

} // namespace rt::cp437
