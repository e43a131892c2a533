// The alert box: a centred box with lines of text and a row of buttons, over
// whatever the screen shows, which it gives back as it was when it closes.
// Left/Right or Tab move between buttons, the first letter of a button
// chooses it, ENTER confirms; ESC closes nothing when `escape_closes` is
// off (the error alert shows itself again). Only keys typed once the box is
// shown count: those still waiting when it opens are dropped, with the bell.
#pragma once

#include <string>
#include <vector>

namespace rt {

// Returns the 1-based number of the chosen button, or 0 when ESC closed it.
int ALERT(const std::vector<std::string>& lines, const std::vector<std::string>& buttons,
          bool escape_closes = true);

} // namespace rt
