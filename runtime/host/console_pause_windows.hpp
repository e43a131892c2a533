// On Windows a console program started from Explorer gets a console window
// of its own, which closes the moment the program ends: an error text
// written just before would be gone before the operator could read it. So
// when a run ends with exit code 1 in such a window, the program says so and
// waits for a key first.
//
// It waits only when the console belongs to this process alone (its process
// list holds no other: no command prompt, no terminal started it) and the
// standard input, output and error are that console; from a command prompt,
// or with any of them redirected, it never waits.
#pragma once

namespace rt {

// Waits, when the conditions above hold, for a key (a key press that is not
// a lone Shift, Ctrl, Alt or lock key, or Ctrl+Break) after a line that
// tells the operator; the exit code stays 1 however the wait ends.
void hold_console_window_on_failure(int exit_code);

} // namespace rt
