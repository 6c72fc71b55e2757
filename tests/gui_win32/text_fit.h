// What the eye checks of a control's text: that all of it is shown, and that
// nothing of an earlier text is left on the screen.
#pragma once

#include <windows.h>

#include <string>

namespace desk {

// Empty when the control's text, measured in the font it really has and with
// the format its class draws it with, fits the control's rectangle (less the
// radio button's circle, the group box's frame); otherwise what does not fit.
// A group box's caption must also be clear of every sibling window.
std::string TextOverflow(HWND control);

// Whether the control's pixels on the screen are those it draws now, when
// asked to draw itself afresh.
bool ShowsWhatItDraws(HWND control);

}  // namespace desk
