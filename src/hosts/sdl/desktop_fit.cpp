/*
 * Turns SDL's usable bounds for a display into the limit that windowSize works within, and reports
 * on stderr when the window did not fit.
 */
#include "hosts/sdl/desktop_fit.h"

#include <SDL.h>

#include <cstdio>

namespace zed {

Size windowSizeOnDisplay(Size shown, int scale, int displayIndex, bool tell) {
  SDL_Rect usable{};
  Size desktop{};  // unknown: the window keeps its size
  // A negative index, which SDL uses for failure, falls back to display 0.
  if (SDL_GetDisplayUsableBounds(displayIndex < 0 ? 0 : displayIndex, &usable) == 0) desktop = {usable.w, usable.h};
  const WindowSize window = windowSize(shown, scale, desktop);
  if (!window.fits && tell)
    std::fprintf(stderr, "zedividud: a %dx%d window does not fit on the desktop (%dx%d): it opens at %dx%d\n",
                 shown.width * scale, shown.height * scale, desktop.width, desktop.height, window.size.width,
                 window.size.height);
  return window.size;
}

}  // namespace zed
