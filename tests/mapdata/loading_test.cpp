// The loading screen's picture: the outline and one dot for every place.
#include <gtest/gtest.h>

#include "mapdata/border_outline.h"
#include "mapdata/drawing_steps.h"
#include "mapdata/gazetteer.h"
#include "mapdata/map_pack.h"
#include "support/loading_screen.h"

namespace zed {
namespace {

using testing::litPixels;
using testing::LoadedMap;
using testing::LoadingScreen;
using testing::pixelOf;

TEST(Loading, LightsTheOutlineAndADotForEveryPlace) {
  const LoadedMap m;
  LoadingScreen outlineOnly;
  drawBorderOutline(outlineOnly.screen, m.map.outline);
  auto expected = litPixels(outlineOnly.screen);
  for (int i = 1; i <= placeCount; ++i) {
    const auto dot = pixelOf(m.screen, m.map.places.point(i));
    EXPECT_TRUE(dot.first >= 0 && dot.first < 640 && dot.second >= 0 && dot.second < 200) << m.map.places.name[i];
    expected.insert(dot);
  }
  EXPECT_EQ(litPixels(m.screen), expected);
}

TEST(Loading, ReadsEveryRowExactlyOnce) {
  LoadingScreen s;
  DataReader reader;
  MapData map;
  loadBorderOutline(s.screen, reader, map.outline);
  loadGazetteer(s.screen, reader, map.places, map.levels);
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(map.places.name[807], "Aardenburg");  // the first row read
  EXPECT_EQ(map.places.name[1], "Amsterdam");     // the last
}

// A loading screen whose host counts the changes of the display it is told of: the
// window and the page pace each one.
struct CountedLoadingScreen {
  struct CountingHost : HeadlessHost {
    void displayChanged() override { ++notices; }
    int notices = 0;
  };
  CountedLoadingScreen() : screen(host) {
    screen.setMode(2);
    screen.setWindow(testing::loadingWindow[0], testing::loadingWindow[1], testing::loadingWindow[2],
                     testing::loadingWindow[3], false);
    host.notices = 0;
  }
  CountingHost host;
  Screen screen;
};

// Rings of `perRing` points on small squares' edges, and places on a grid, all in the map area.
MapPack packOfSize(int rings, int perRing, int places) {
  MapPack pack;
  for (int r = 0; r < rings; ++r) {
    pack.ringStarts.push_back(static_cast<int>(pack.outline.size()));
    const int x = 340 + (r * 7) % 380, y = 5080 + (r * 13) % 280;
    for (int k = 0; k < perRing - 1; ++k)
      pack.outline.push_back({static_cast<std::int16_t>(x + k % 5), static_cast<std::int16_t>(y + k / 5)});
    pack.outline.push_back(pack.outline[static_cast<std::size_t>(pack.ringStarts.back())]);
  }
  for (int i = 0; i < places; ++i)
    pack.places.push_back(
        {"P", 1, {static_cast<std::int16_t>(335 + i % 390), static_cast<std::int16_t>(5075 + i / 390 % 280)}, 0});
  pack.levelCounts[0] = static_cast<std::int16_t>(places);
  return pack;
}

// The changes a pack's drawing of `count` operations makes: one each up to the built-in
// map's count, fewer than that beyond it.
int stepsFor(int count, int builtIn) {
  return count <= builtIn ? count : static_cast<int>(groupedSteps(static_cast<std::size_t>(builtIn)));
}

TEST(Loading, APackShowsInAtMostTheBuiltInMapsSteps) {
  CountedLoadingScreen builtIn;
  DataReader reader;
  MapData map;
  loadBorderOutline(builtIn.screen, reader, map.outline);
  loadGazetteer(builtIn.screen, reader, map.places, map.levels);
  ASSERT_EQ(builtIn.host.notices, outlineSegmentCount + placeCount);  // one a drawing, as it always was

  struct Case {
    int rings, perRing, places;
  };
  for (const Case c : {Case{1000, 100, 5000}, Case{3, 10, 20}, Case{40, 9, 807}, Case{41, 9, 808}}) {
    const MapPack pack = packOfSize(c.rings, c.perRing, c.places);
    CountedLoadingScreen loaded;
    MapData packMap;
    loadPackOutline(loaded.screen, pack, packMap.outline);
    const int outlineNotices = loaded.host.notices;
    loadPackPlaces(loaded.screen, pack, packMap.places, packMap.levels);
    const int segments = c.rings * (c.perRing - 1);
    EXPECT_EQ(outlineNotices, stepsFor(segments, outlineSegmentCount)) << c.rings;
    EXPECT_EQ(loaded.host.notices - outlineNotices, stepsFor(c.places, placeCount)) << c.places;

    // The same picture as each segment and dot drawn alone.
    LoadingScreen alone;
    for (const OutlineSegment s : outlineSegments(packMap.outline))
      alone.screen.drawLine(packMap.outline.point(s.from), packMap.outline.point(s.to));
    for (const PackPlace& place : pack.places) alone.screen.setPixel(place.point);
    EXPECT_EQ(litPixels(loaded.screen), litPixels(alone.screen)) << c.rings;
    EXPECT_EQ(packMap.places.size(), c.places) << c.places;

    // The game screen draws the outline again, in as many steps.
    CountedLoadingScreen game;
    drawBorderOutline(game.screen, packMap.outline);
    EXPECT_EQ(game.host.notices, stepsFor(segments, outlineSegmentCount)) << c.rings;
  }
}

}  // namespace
}  // namespace zed
