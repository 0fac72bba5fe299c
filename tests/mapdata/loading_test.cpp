// The loading screen's picture: the outline and one dot for every place.
#include <gtest/gtest.h>

#include "mapdata/border_outline.h"
#include "mapdata/gazetteer.h"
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

}  // namespace
}  // namespace zed
