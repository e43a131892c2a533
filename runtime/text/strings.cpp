// Padding, repetition, case and trimming of CP437 byte strings. A byte is a
// character: widths count bytes, and only the ASCII letters have a case (the
// runtime's CP437 collation leaves the accented letters as they are).
#include "text/strings.hpp"

#include "vm/ascii.hpp"

namespace rt {

namespace {

std::size_t width_of(int width) { return width > 0 ? static_cast<std::size_t>(width) : 0; }

} // namespace

std::string PADC(std::string_view s, int width, char fill) {
    const std::size_t w = width_of(width);
    if (s.size() >= w) return std::string(s.substr(0, w));
    const std::size_t before = (w - s.size()) / 2;
    std::string out(before, fill);
    out += s;
    out.append(w - out.size(), fill);
    return out;
}

std::string PADL(std::string_view s, int width, char fill) {
    const std::size_t w = width_of(width);
    if (s.size() >= w) return std::string(s.substr(0, w));
    std::string out(w - s.size(), fill);
    out += s;
    return out;
}

std::string REPLICATE(std::string_view s, int count) {
    std::string out;
    if (count <= 0 || s.empty()) return out;
    out.reserve(s.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += s;
    return out;
}

std::string UPPER(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = upper_ascii(c);
    return out;
}

std::string ALLTRIM(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

} // namespace rt
