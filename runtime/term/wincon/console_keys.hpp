// Turns the key events of a Windows console into the runtime's key codes.
// Pure: the fields of one console key event record come in a plain struct of
// our own, so that the translation is the same on every machine and can be
// checked against a table of what a real console sends.
//
// Invariants:
// - A key is decoded by its virtual key first (arrows, page keys, Enter, Esc,
//   Backspace, Tab, function keys, Ctrl and Alt with a letter), so that a
//   console that leaves the character empty or sets no enhanced-key flag
//   still gives the right key; every other key is its typed character.
// - Left Ctrl with Right Alt is AltGr, never Ctrl or Alt: with a character
//   it is that character, with a movement or editing key that key as
//   without modifiers, and with nothing typed no key at all. Alt on its own
//   (either Alt key without AltGr's Ctrl) keeps its meaning.
// - A typed character becomes its code page 437 byte; one that code page 437
//   has no byte for becomes key::typed_char of it, as on the terminal, which
//   the edit field of a text in another code page may take; a character
//   beyond the basic plane (whose two surrogate halves come as events of
//   their own) becomes key::Untypeable, which the edit field refuses with the
//   bell; a control character no key stands for is dropped.
// - Key-up events give nothing, except the release of Alt that completes a
//   character typed as Alt+numpad digits (the digits themselves give no
//   key); a key-down event gives its key as many times as its repeat count
//   says (at least once).
#pragma once

#include <cstdint>
#include <vector>

namespace rt::wincon {

// The key state bits of a console key event, as the console sets them.
namespace keystate {
inline constexpr std::uint32_t RightAlt = 0x0001;
inline constexpr std::uint32_t LeftAlt = 0x0002;
inline constexpr std::uint32_t RightCtrl = 0x0004;
inline constexpr std::uint32_t LeftCtrl = 0x0008;
inline constexpr std::uint32_t Shift = 0x0010;
inline constexpr std::uint32_t NumLock = 0x0020;
inline constexpr std::uint32_t ScrollLock = 0x0040;
inline constexpr std::uint32_t CapsLock = 0x0080;
inline constexpr std::uint32_t Enhanced = 0x0100;
} // namespace keystate

// The virtual keys the translation looks at, with the values Windows gives
// them. Letters and digits are their upper-case ASCII codes.
namespace vk {
inline constexpr std::uint16_t Cancel = 0x03; // Ctrl+Break
inline constexpr std::uint16_t Back = 0x08;
inline constexpr std::uint16_t Tab = 0x09;
inline constexpr std::uint16_t Return = 0x0D;
inline constexpr std::uint16_t Shift = 0x10;
inline constexpr std::uint16_t Control = 0x11;
inline constexpr std::uint16_t Menu = 0x12; // Alt
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t Space = 0x20;
inline constexpr std::uint16_t Prior = 0x21; // PgUp
inline constexpr std::uint16_t Next = 0x22;  // PgDn
inline constexpr std::uint16_t End = 0x23;
inline constexpr std::uint16_t Home = 0x24;
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t Insert = 0x2D;
inline constexpr std::uint16_t Delete = 0x2E;
inline constexpr std::uint16_t Numpad0 = 0x60;
inline constexpr std::uint16_t F1 = 0x70;
inline constexpr std::uint16_t F12 = 0x7B;
} // namespace vk

// The fields of one console key event record.
struct ConsoleKeyEvent {
    bool key_down = true;
    std::uint16_t repeat_count = 1;
    std::uint16_t virtual_key = 0;
    std::uint16_t scan_code = 0;
    char16_t character = 0; // the UTF-16 unit typed, 0 for none
    std::uint32_t key_state = 0;
};

// The runtime key codes the event stands for, in order; empty when it
// stands for none.
std::vector<int> translate_key_event(const ConsoleKeyEvent& event);

} // namespace rt::wincon
