// The xBase screen and colour functions, acting on the current terminal.
// Positions are (row, column) from 0. The keyboard's are in term/keyboard.hpp.
#pragma once

#include "vm/value.hpp"

#include <string>
#include <string_view>

namespace rt {

// SCROLL() with no arguments clears the screen in the standard colour; with
// a region and a count it scrolls that region (positive: up), 0 clears it.
void SCROLL();
void SCROLL(int top, int left, int bottom, int right, int rows = 0, int cols = 0);
void SETPOS(int row, int col);
void DEVPOS(int row, int col);
// Writes a value in its default display form at the output position, in the
// standard colour or, when given, in `color` for this write only. Does not
// wrap; cut at the right edge; never scrolls. Moves the position past it.
void DEVOUT(const Value& v, std::string_view color = {});
int ROW();
int COL();
int MAXROW();
int MAXCOL();
// Sets the screen size; the device may only hold less: then the screen is
// clamped to the device. True when the screen has the size asked for.
bool SETMODE(int rows, int cols);
// Returns the previous colour string; applies the new one when given.
std::string SETCOLOR();
std::string SETCOLOR(std::string_view colors);
// SETCURSOR(): the cursor shape (0 none, 1 normal ...); returns the previous.
int SETCURSOR();
int SETCURSOR(int shape);

} // namespace rt
