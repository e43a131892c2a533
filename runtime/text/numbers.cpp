// Numbers as text: STR in a given width, STR in the number's own width, and
// HB_NTOS. A number with no width of its own takes ten integer positions
// (twenty when ten cannot hold it), plus its decimals.
#include "text/decimal.hpp"
#include "text/strings.hpp"

namespace rt {

namespace {

std::string plain_text(const text::Decimal& d) {
    std::string s = d.negative ? "-" : "";
    s += d.integer;
    if (!d.fraction.empty()) s += "." + d.fraction;
    return s;
}

} // namespace

std::string STR(const Number& n, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    if (width <= 0) return STR(n);
    auto d = text::round_decimal(n, decimals);
    if (!d) return REPLICATE("*", width);
    std::string s = plain_text(*d);
    const auto w = static_cast<std::size_t>(width);
    if (s.size() > w && d->integer == "0" && !d->fraction.empty()) {
        // ".50" still shows the value when the width has no room for "0.50".
        s.erase(d->negative ? 1 : 0, 1);
    }
    if (s.size() > w) return REPLICATE("*", width);
    return PADL(s, width);
}

std::string STR(const Number& n) {
    const int decimals = n.decimals();
    if (n.width() > 0) return STR(n, n.width(), decimals);
    const int fraction = decimals > 0 ? decimals + 1 : 0;
    std::string s = STR(n, 10 + fraction, decimals);
    if (s.front() == '*' && text::round_decimal(n, decimals)) s = STR(n, 20 + fraction, decimals);
    return s;
}

std::string HB_NTOS(const Number& n) {
    auto d = text::round_decimal(n, n.decimals());
    if (!d) return ALLTRIM(STR(n));
    return plain_text(*d);
}

} // namespace rt
