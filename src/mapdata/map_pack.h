#pragma once
// A map pack: another region's outline, places and name, read from one text file (the
// format is described in docs/map-packs.md). The parser takes the file's bytes and
// either returns a pack the game can play or says which line is wrong and why; it
// reads no file itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/gazetteer.h"
#include "mapdata/map_point.h"

namespace zed {

inline constexpr std::string_view mapPackFormatLine = "ZEDIVIDUD-MAP 1";
inline constexpr std::size_t mapPackMaxBytes = 1 << 20;
inline constexpr int mapPackMaxPlaces = 32767;  // the game counts places in 16 bits
inline constexpr int mapPackMaxOutlinePoints = 100000;
inline constexpr int regionNameMaxLength = 17;  // "Topografie van " and the name in the title frame
inline constexpr int placeNameMaxLength = 25;   // the cells blanked for a name on the game screen
inline constexpr int creditLineMaxLength = 200;

// The map area: every outline point and place lies where the cross can reach it.
inline constexpr int mapAreaLeft = 331, mapAreaRight = 739;
inline constexpr int mapAreaBottom = 5071, mapAreaTop = 5369;

struct PackPlace {
  std::string name;  // name bytes (machine/code_page.h)
  int level = 0;
  MapPoint point;
  int line = 0;  // in the file, for messages
};

struct MapPack {
  std::string name;                                    // the region, name bytes (machine/code_page.h)
  std::vector<std::string> sources;                    // UTF-8, as written
  std::vector<std::string> licences;                   // UTF-8, as written
  std::vector<MapPoint> outline;                       // ring after ring, each closed
  std::vector<int> ringStarts;                         // index into outline of each ring's first point
  std::vector<PackPlace> places;                       // by level, and within a level in file order
  std::array<std::int16_t, levelCount> levelCounts{};  // places each level adds
  std::string checksum;                                // mapChecksum of the file
};

// What is wrong with a pack: the line (0 when the fault is the whole file's) and why.
struct PackError {
  int line = 0;
  std::string message;
};

struct PackResult {
  std::optional<MapPack> pack;
  PackError error;  // when there is no pack
};

PackResult parseMapPack(std::string_view bytes);

// "FILE:LINE: message", or "FILE: message" for a fault of the whole file.
std::string packErrorText(std::string_view fileName, const PackError& error);

// The checksum of a loaded map: "fnv1a64:" and 16 hexadecimal digits of the bytes'
// 64-bit FNV-1a hash.
std::string mapChecksum(std::string_view bytes);

// The first level at which the game could not find a next place far enough from the
// start point or from some place of that level's play set, as a message naming it;
// nothing when every level can always go on.
std::optional<PackError> findStuckLevel(const MapPack& pack);

}  // namespace zed
