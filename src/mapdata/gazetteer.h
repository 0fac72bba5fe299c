#pragma once
// The 807 places of the game and the level table that divides them into ten levels.
#include <array>
#include <cstdint>
#include <string>

#include "mapdata/data_reader.h"
#include "mapdata/map_point.h"

namespace zed {

class Screen;

inline constexpr int placeCount = 807;
inline constexpr int levelCount = 10;

struct Gazetteer {
  std::array<std::string, placeCount + 1> name;  // index 1..807
  std::array<std::int16_t, placeCount + 1> latitude{};
  std::array<std::int16_t, placeCount + 1> longitude{};
  MapPoint point(int i) const { return {longitude[i], latitude[i]}; }
};

struct LevelTable {
  std::array<std::int16_t, levelCount + 1> count{};  // index 1..10: places each level adds
};

// The counts of the level table, entries 1 to 10.
inline constexpr std::array<std::int16_t, levelCount> levelCounts = {51, 87, 85, 83, 85, 79, 92, 76, 85, 84};

// Reads the next place row into entry i (name, latitude, longitude) and converts it,
// without plotting.
void readPlace(DataReader& reader, Gazetteer& places, int i);

// Reads the 807 place rows (stored from index 807 down to 1), converts them, plots a
// dot for each place and sets the level table.
void loadGazetteer(Screen& screen, DataReader& reader, Gazetteer& places, LevelTable& levels);

// The number of places in play at a level: the sum of entries 1 to level (0 to 10).
std::int16_t levelPlaceCount(const LevelTable& levels, int level);

}  // namespace zed
