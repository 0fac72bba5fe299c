#pragma once
// Ending quietly when the X window or the X connection goes from outside: a window
// destroyed by another client (xdotool windowkill, xkill, a session that ends) is as
// good as closed, so the game ends with status 0 and says nothing, as for a close.
// Without this, Xlib prints its error report and ends the program with status 1.

namespace zed {

// After SDL's video has started: when it runs on X11, a lost connection and a request
// on a window that no longer exists end the process at once with status 0; any other
// X error goes on to the handler that was there before (Xlib's report and exit).
void endQuietlyWhenWindowIsLost();

}  // namespace zed
