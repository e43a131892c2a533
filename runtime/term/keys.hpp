// The runtime's key codes. A printable character is its CP437 code (the
// others come as typed_char, for the edit field only); the
// control and movement keys have the codes below (several share a code, as
// they do on the console this system comes from: Ctrl+C and PgDn are both 3).
#pragma once

namespace rt::key {
inline constexpr int CtrlA = 1, Home = 1;
inline constexpr int CtrlB = 2, CtrlRight = 2;
inline constexpr int CtrlC = 3, PgDn = 3;
inline constexpr int CtrlD = 4, Right = 4;
inline constexpr int CtrlE = 5, Up = 5;
inline constexpr int CtrlF = 6, End = 6;
inline constexpr int CtrlG = 7, Del = 7;
inline constexpr int CtrlH = 8, Backspace = 8;
inline constexpr int CtrlI = 9, Tab = 9;
inline constexpr int CtrlJ = 10, CtrlEnter = 10;
inline constexpr int CtrlK = 11;
inline constexpr int CtrlL = 12;
inline constexpr int CtrlM = 13, Enter = 13;
inline constexpr int CtrlN = 14;
inline constexpr int CtrlO = 15;
inline constexpr int CtrlP = 16;
inline constexpr int CtrlQ = 17;
inline constexpr int CtrlR = 18, PgUp = 18;
inline constexpr int CtrlS = 19, Left = 19;
inline constexpr int CtrlT = 20;
inline constexpr int CtrlU = 21;
inline constexpr int CtrlV = 22, Ins = 22;
inline constexpr int CtrlW = 23, CtrlEnd = 23;
inline constexpr int CtrlX = 24, Down = 24;
inline constexpr int CtrlY = 25;
inline constexpr int CtrlZ = 26, CtrlLeft = 26;
inline constexpr int Esc = 27;
inline constexpr int CtrlHome = 29;
inline constexpr int CtrlPgDn = 30;
inline constexpr int CtrlPgUp = 31;
inline constexpr int Space = 32;
inline constexpr int ShiftTab = 271;
inline constexpr int CtrlBackspace = 127;
inline constexpr int CtrlIns = 402, CtrlDel = 403;
inline constexpr int CtrlUp = 397, CtrlDown = 401;
inline constexpr int CtrlBreak = 268; // the break flag (256) + 12

// Not a key: the sign that the operator typed something that is no
// character at all (half of a surrogate pair). It never becomes LASTKEY();
// the edit field refuses it with the bell, every other reader passes over it.
inline constexpr int Untypeable = 16384;

// Not a key either: the sign that a bracketed paste begins; the characters
// of its text follow as typed_char, whatever they are. Only the edit field
// takes them; every other reader passes over them and answers the sign
// with the bell, so that nothing pasted acts as a key.
inline constexpr int Paste = 16385;

// A character beyond code page 437 typed at the keyboard (a letter of
// another code page, or one whose code page 437 byte is a control code): not
// a key of the runtime's either, but the edit field of a text in a code page
// that holds the character takes it. Like Untypeable, it never becomes
// LASTKEY() and every other reader passes over it.
inline constexpr int kTypedBase = 0x1000000;
inline constexpr int typed_char(char32_t c) { return kTypedBase + static_cast<int>(c); }
inline constexpr bool is_typed_char(int k) { return k >= kTypedBase; }
// What no reader but the edit field acts on.
inline constexpr bool only_for_edits(int k) {
    return k == Untypeable || k == Paste || is_typed_char(k);
}

inline constexpr int F1 = 28, F2 = -1, F3 = -2, F4 = -3, F5 = -4, F6 = -5, F7 = -6, F8 = -7,
                     F9 = -8, F10 = -9, F11 = -40, F12 = -41;

// Alt+letter: the scan-code based codes of the console.
inline constexpr int AltQ = 272, AltW = 273, AltE = 274, AltR = 275, AltT = 276, AltY = 277,
                     AltU = 278, AltI = 279, AltO = 280, AltP = 281, AltA = 286, AltS = 287,
                     AltD = 288, AltF = 289, AltG = 290, AltH = 291, AltJ = 292, AltK = 293,
                     AltL = 294, AltZ = 300, AltX = 301, AltC = 302, AltV = 303, AltB = 304,
                     AltN = 305, AltM = 306;

// The Alt code of a letter ('a'..'z' or 'A'..'Z'), or 0.
int alt_of(int letter);

// The key of a character beyond ASCII typed at the keyboard: its code page
// 437 byte, or typed_char(c) when the code page has none for it or only one
// in the control range (a smiley, an arrow), which would read as a control key.
int of_typed(char32_t c);
// The character a key types: its code page 437 glyph for a printable code
// (32-255), the character of typed_char(); 0 for every other key.
char32_t char_of(int k);

} // namespace rt::key
