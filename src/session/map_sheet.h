#pragma once
// A map as a printed test shows it: the region, the outline and every place with the
// level that brings it into play, taken from the tables as the program loads them (the
// built-in data and level table, or a map pack as parseMapPack reads it).
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game_screen.h"
#include "mapdata/gazetteer.h"
#include "mapdata/map_pack.h"
#include "mapdata/map_point.h"

namespace zed {

struct SheetPlace {
  std::string name;  // UTF-8
  MapPoint point{};
  int level = 0;  // 1..10: the first level whose game can ask it
};

struct MapSheet {
  std::string region;    // UTF-8
  std::string checksum;  // "builtin", or the pack's
  // Segment by segment (from, to), in drawing order, as the class summary gives it.
  std::vector<std::pair<MapPoint, MapPoint>> outline;
  // In the order of the place table, so a game at level L asks the first
  // levelPlaces[0] + ... + levelPlaces[L - 1] of them.
  std::vector<SheetPlace> places;
  std::array<int, levelCount> levelPlaces{};  // places each level adds
};

// How wide a map unit east shows beside one north on the game screen, where the game
// window (670 by 340 units) fills the monitor's 4:3 picture in either graphics mode: a
// printed map in this shape looks as the pupil saw it.
inline constexpr double gameUnitWidth =
    (4.0 / (gameWindowRight - gameWindowLeft)) / (3.0 / (gameWindowTop - gameWindowBottom));

MapSheet builtInMapSheet();
MapSheet packMapSheet(const MapPack& pack);

// {"region": ..., "checksum": ..., "unitWidth": gameUnitWidth to 4 decimals, "levels":
// [10 counts], "outline": [x1, y1, x2, y2, ...] in map units, "places": [[name, x, y,
// level], ...]}.
std::string mapSheetJson(const MapSheet& sheet);

// For the page: the JSON of the built-in map, or of the pack `bytes` named `name`; for a
// pack that does not read, {"error": the line naming the file and what is wrong}.
std::string builtInSheetJson();
std::string packSheetJson(std::string_view name, std::string_view bytes);

}  // namespace zed
