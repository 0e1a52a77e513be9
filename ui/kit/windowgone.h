#pragma once

// A window of ours that another program destroys (XDestroyWindow on X11)
// is gone for the user, but the toolkit would go on treating it as shown:
// a modal dialog would keep every other window from taking input until
// the program is killed. Where the window system tells us a window of ours
// is gone, that window is closed as its close box would close it, so a
// dialog ends as Cancel and the main menu as 終了.

namespace rytmo {

// Starts watching, for the whole run; a second call does nothing. Without
// X11 (the offscreen platform of the tests) nothing is watched.
void closeWindowsDestroyedOutside();

} // namespace rytmo
