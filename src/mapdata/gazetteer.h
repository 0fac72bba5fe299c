#pragma once
// The places of the game (807 on the built-in map) and the level table that divides
// them into ten levels.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/data_reader.h"
#include "mapdata/map_point.h"

namespace zed {

class Screen;

// The number of places of the built-in map.
inline constexpr int placeCount = 807;
inline constexpr int levelCount = 10;

struct Gazetteer {
  // Index 1..size(); entry 0 is unused. Names are name bytes (machine/code_page.h).
  std::vector<std::string> name = std::vector<std::string>(placeCount + 1);
  std::vector<std::int16_t> latitude = std::vector<std::int16_t>(placeCount + 1);
  std::vector<std::int16_t> longitude = std::vector<std::int16_t>(placeCount + 1);
  MapPoint point(int i) const { return {longitude[i], latitude[i]}; }
  int size() const { return static_cast<int>(name.size()) - 1; }
};

struct LevelTable {
  std::array<std::int16_t, levelCount + 1> count{};  // index 1..10: places each level adds
};

// The counts of the level table, entries 1 to 10.
inline constexpr std::array<std::int16_t, levelCount> levelCounts = {51, 87, 85, 83, 85, 79, 92, 76, 85, 84};

// Reads the next place row into entry i (name, latitude, longitude) and converts it,
// without plotting.
void readPlace(DataReader& reader, Gazetteer& places, int i);

// Reads the 807 place rows (stored from index 807 down to 1) and converts them, without
// plotting, and gives the level table (for what describes the map outside the game).
void readGazetteer(DataReader& reader, Gazetteer& places, LevelTable& levels);

// Reads the 807 place rows (stored from index 807 down to 1), converts them, plots a
// dot for each place and sets the level table.
void loadGazetteer(Screen& screen, DataReader& reader, Gazetteer& places, LevelTable& levels);

// A map pack's places and level table, already in map units, as the tables hold them,
// without plotting.
struct MapPack;
void readPackPlaces(const MapPack& pack, Gazetteer& places, LevelTable& levels);

// Takes a map pack's places and level table (readPackPlaces) and plots a dot for each
// place from the last index to the first, as loadGazetteer does.
void loadPackPlaces(Screen& screen, const MapPack& pack, Gazetteer& places, LevelTable& levels);

// The number of places in play at a level: the sum of entries 1 to level (0 to 10).
std::int16_t levelPlaceCount(const LevelTable& levels, int level);

}  // namespace zed
