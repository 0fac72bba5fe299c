// The map a printed test shows: the same outline, places and levels as the loading
// screen loads, for the built-in map and for a pack, and their JSON for the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapdata/border_outline.h"
#include "mapdata/gazetteer.h"
#include "mapdata/map_pack.h"
#include "session/map_sheet.h"
#include "support/loading_screen.h"

namespace zed {
namespace {

using testing::LoadedMap;
using testing::LoadingScreen;

// The tables' segments and places, as the loading screen left them.
void expectSheetOf(const MapSheet& sheet, const MapData& map) {
  const std::vector<OutlineSegment> segments = outlineSegments(map.outline);
  ASSERT_EQ(sheet.outline.size(), segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(sheet.outline[i].first, map.outline.point(segments[i].from)) << i;
    EXPECT_EQ(sheet.outline[i].second, map.outline.point(segments[i].to)) << i;
  }
  ASSERT_EQ(static_cast<int>(sheet.places.size()), map.places.size());
  for (int i = 1; i <= map.places.size(); ++i) EXPECT_EQ(sheet.places[i - 1].point, map.places.point(i)) << i;
  // A game at level L asks the first levelPlaceCount(L) places: those of levels 1..L.
  for (int level = 1; level <= levelCount; ++level) {
    int inPlay = 0;
    for (const SheetPlace& place : sheet.places) inPlay += place.level <= level ? 1 : 0;
    EXPECT_EQ(inPlay, levelPlaceCount(map.levels, level)) << level;
    for (int i = 0; i < inPlay; ++i) EXPECT_LE(sheet.places[i].level, level) << i;
    EXPECT_EQ(sheet.levelPlaces[level - 1], map.levels.count[level]) << level;
  }
}

TEST(MapSheet, TheBuiltInMapAsTheLoadingScreenLoadsIt) {
  const MapSheet sheet = builtInMapSheet();
  const LoadedMap loaded;
  expectSheetOf(sheet, loaded.map);
  EXPECT_EQ(sheet.region, "Nederland");
  EXPECT_EQ(sheet.checksum, "builtin");
  EXPECT_EQ(sheet.outline.size(), static_cast<std::size_t>(outlineSegmentCount));
  ASSERT_EQ(sheet.places.size(), static_cast<std::size_t>(placeCount));
  EXPECT_EQ(sheet.places.front().name, "Amsterdam");
  EXPECT_EQ(sheet.places.front().level, 1);
  EXPECT_EQ(sheet.places.back().name, "Aardenburg");
  EXPECT_EQ(sheet.places.back().level, 10);
  for (int level = 1; level <= levelCount; ++level) {
    int added = 0;
    for (const SheetPlace& place : sheet.places) added += place.level == level ? 1 : 0;
    EXPECT_EQ(added, levelCounts[level - 1]) << level;
  }
}

// Two islands; places out of level order, a name with letters beyond ASCII, and a
// level (2) that adds none.
const std::string islands =
    "ZEDIVIDUD-MAP 1\nname Eil\xC3\xA2nden\n"
    "ring\n400 5100\n500 5100\n500 5200\n400 5200\n400 5100\nend\n"
    "ring\n600 5100\n700 5150\n600 5200\n600 5100\nend\n"
    "place 3 450 5150 Dorp\nplace 1 420 5120 Haven\nplace 1 650 5150 M\xC3\xBCnde\nplace 4 480 5180 Oord\n";

TEST(MapSheet, APackAsTheLoadingScreenLoadsIt) {
  const PackResult read = parseMapPack(islands);
  ASSERT_TRUE(read.pack) << read.error.message;
  const MapSheet sheet = packMapSheet(*read.pack);
  LoadingScreen loading;
  MapData map;
  loadPackOutline(loading.screen, *read.pack, map.outline);
  loadPackPlaces(loading.screen, *read.pack, map.places, map.levels);
  expectSheetOf(sheet, map);

  EXPECT_EQ(sheet.region, "Eil\xC3\xA2nden");
  EXPECT_EQ(sheet.checksum, mapChecksum(islands));
  EXPECT_EQ(sheet.outline.size(), 4u + 3u);  // each ring closed, no segment from one to the next
  EXPECT_EQ(sheet.outline[3], (std::pair<MapPoint, MapPoint>{{400, 5200}, {400, 5100}}));
  EXPECT_EQ(sheet.outline[4], (std::pair<MapPoint, MapPoint>{{600, 5100}, {700, 5150}}));
  struct Expected {
    const char* name;
    MapPoint point;
    int level;
  };
  const Expected expected[] = {{"Haven", {420, 5120}, 1},
                               {"M\xC3\xBCnde", {650, 5150}, 1},
                               {"Dorp", {450, 5150}, 3},
                               {"Oord", {480, 5180}, 4}};
  ASSERT_EQ(sheet.places.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(sheet.places[i].name, expected[i].name) << i;
    EXPECT_EQ(sheet.places[i].point, expected[i].point) << i;
    EXPECT_EQ(sheet.places[i].level, expected[i].level) << i;
  }
  EXPECT_EQ(sheet.levelPlaces, (std::array<int, levelCount>{2, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(MapSheet, TheJsonForThePage) {
  MapSheet sheet{"Li\xC3\xA8ge \"x\"", "fnv1a64:00000000000000ab", {{{400, 5100}, {410, 5105}}}, {}, {}};
  sheet.places.push_back({"Den\tHaag", {500, 5200}, 2});
  sheet.places.push_back({"Ee", {501, 5201}, 10});
  sheet.levelPlaces = {0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(mapSheetJson(sheet),
            "{\"region\":\"Li\xC3\xA8ge \\\"x\\\"\",\"checksum\":\"fnv1a64:00000000000000ab\",\"unitWidth\":0.6766,"
            "\"levels\":[0,1,0,0,0,0,0,0,0,1],\"outline\":[400,5100,410,5105],"
            "\"places\":[[\"Den\\u0009Haag\",500,5200,2],[\"Ee\",501,5201,10]]}");

  EXPECT_EQ(packSheetJson("eilanden.zmap", islands), mapSheetJson(packMapSheet(*parseMapPack(islands).pack)));
  EXPECT_EQ(builtInSheetJson(), mapSheetJson(builtInMapSheet()));
  // A pack that does not read says which file and line, and why.
  const std::pair<std::string, std::string> bad[] = {
      {"", "{\"error\":\"kaart.zmap:1: the first line must be \\\"ZEDIVIDUD-MAP 1\\\", not \\\"\\\"\"}"},
      {"ZEDIVIDUD-MAP 1\nname X\nplace 1 450 5150 A\n",
       "{\"error\":\"kaart.zmap: no ring: a map pack needs an outline\"}"},
  };
  for (const auto& [bytes, answer] : bad) EXPECT_EQ(packSheetJson("kaart.zmap", bytes), answer) << bytes;
}

}  // namespace
}  // namespace zed
