#pragma once
// The map tables loaded as the loading screen loads them: mode 2, the loading window
// (160,5380)-(830,5040) with y upward, then the outline and the places.
#include <set>
#include <utility>

#include "hosts/headless/headless_host.h"
#include "machine/screen.h"
#include "mapdata/map_data.h"

namespace zed::testing {

inline constexpr double loadingWindow[4] = {160, 5380, 830, 5040};

// A mode-2 screen with the loading window in force, nothing drawn yet.
struct LoadingScreen {
  LoadingScreen();
  HeadlessHost host;
  Screen screen;
};

// A loading screen after loadBorderOutline and loadGazetteer.
struct LoadedMap : LoadingScreen {
  LoadedMap();
  MapData map;
};

using PixelSet = std::set<std::pair<long, long>>;

// The lit pixels of the screen.
PixelSet litPixels(const Screen& screen);

// The pixel of a map point through the window in force.
std::pair<long, long> pixelOf(const Screen& screen, MapPoint p);

}  // namespace zed::testing
