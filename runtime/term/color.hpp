// The colour setting: five slots (standard, enhanced, border, background,
// unselected), each a console attribute, foreground + 16 x background.
// Parsed from and written back to the colour string that SETCOLOR takes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

using Attr = std::uint8_t;

inline constexpr Attr attr_of(int fg, int bg) {
    return static_cast<Attr>((fg & 15) | ((bg & 15) << 4));
}
inline constexpr int fg_of(Attr a) { return a & 15; }
inline constexpr int bg_of(Attr a) { return (a >> 4) & 15; }

class ColorSetting {
  public:
    enum Slot { Standard = 0, Enhanced = 1, Border = 2, Background = 3, Unselected = 4 };
    static constexpr std::string_view default_string = "W/N,N/W,N/N,N/N,N/W";

    ColorSetting(); // the default

    // Applies a colour string: empty slots keep their value; setting the
    // enhanced slot also sets unselected unless a fifth pair is given; ""
    // restores the default.
    void apply(std::string_view colors);
    // The setting as a colour string in letter form.
    std::string to_string() const;

    Attr operator[](Slot s) const { return slots_[s]; }
    Attr standard() const { return slots_[Standard]; }
    Attr enhanced() const { return slots_[Enhanced]; }
    Attr unselected() const { return slots_[Unselected]; }

  private:
    std::array<Attr, 5> slots_{};
};

// One pair "fg/bg" (numbers 0-15 with leading zeros, or letters with "+"
// and "*"), as an attribute. Nothing when the text holds no colour at all.
std::optional<Attr> parse_color_pair(std::string_view pair);

} // namespace rt
