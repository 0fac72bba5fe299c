/*
 * Sets up a screen and its window, loads the map tables through it, and reads back lit pixels as a
 * set and map points as pixel positions.
 */
#include "support/loading_screen.h"

#include <stdexcept>

#include "machine/world_window.h"

namespace zed::testing {

LoadingScreen::LoadingScreen() : screen(host) {
  if (screen.setMode(2) != 0) throw std::runtime_error("mode 2 refused");
  screen.setWindow(loadingWindow[0], loadingWindow[1], loadingWindow[2], loadingWindow[3], false);
}

// The base constructor has already set the mode and window of the screen that both loaders get.
LoadedMap::LoadedMap() {
  DataReader reader;
  loadBorderOutline(screen, reader, map.outline);
  loadGazetteer(screen, reader, map.places, map.levels);
}

PixelSet litPixels(const Screen& screen) {
  PixelSet lit;
  const Framebuffer& d = screen.display();
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x)
      if (d.pixel(x, y)) lit.emplace(x, y);
  return lit;
}

std::pair<long, long> pixelOf(const Screen& screen, MapPoint p) {
  const WorldWindow& w = screen.window().value();
  return {mapX(w, p.x), mapY(w, p.y)};
}

}  // namespace zed::testing
