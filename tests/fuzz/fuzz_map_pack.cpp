// libFuzzer target: the map-pack parser on arbitrary bytes. Every input is either
// refused with one message naming a line of the file, or becomes a pack the game can
// play: names that fit their cells and the fonts, points in the map area, closed rings,
// a level table that covers every place, and no level on which the drawing of the next
// place would never end (checked here the slow way, place by place).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "machine/code_page.h"
#include "mapdata/far_enough.h"
#include "mapdata/map_pack.h"

namespace {

using namespace zed;

void require(bool ok) {
  if (!ok) std::abort();
}

bool inArea(MapPoint p) {
  return p.x >= mapAreaLeft && p.x <= mapAreaRight && p.y >= mapAreaBottom && p.y <= mapAreaTop;
}

bool drawnName(const std::string& name, std::size_t maxLength) {
  if (name.empty() || name.size() > maxLength) return false;
  const std::string text = utf8FromName(name);
  for (std::size_t i = 0; i < text.size();)
    if (!isNameCharacter(nextCharacter(text, i))) return false;
  return true;
}

// From every previous target a game at this level could have, some place of the play
// set is far enough: the start point and each place in play, against every place.
bool everyLevelGoesOn(const MapPack& pack) {
  std::size_t inPlay = 0;
  for (const std::int16_t added : pack.levelCounts) {
    inPlay += static_cast<std::size_t>(added);
    const auto someFarFrom = [&](MapPoint from) {
      for (std::size_t i = 0; i < inPlay; ++i)
        if (farEnough(pack.places[i].point, from)) return true;
      return false;
    };
    if (!someFarFrom(startPoint)) return false;
    for (std::size_t i = 0; i < inPlay; ++i)
      if (!someFarFrom(pack.places[i].point)) return false;
  }
  return true;
}

void checkPack(const MapPack& pack, std::string_view bytes) {
  require(drawnName(pack.name, regionNameMaxLength));
  require(pack.checksum == mapChecksum(bytes));
  require(!pack.ringStarts.empty() && pack.ringStarts.front() == 0);
  for (std::size_t r = 0; r < pack.ringStarts.size(); ++r) {
    const std::size_t first = static_cast<std::size_t>(pack.ringStarts[r]);
    const std::size_t last = r + 1 < pack.ringStarts.size() ? static_cast<std::size_t>(pack.ringStarts[r + 1]) - 1
                                                            : pack.outline.size() - 1;
    require(last >= first + 3 && pack.outline[first] == pack.outline[last]);
  }
  for (const MapPoint p : pack.outline) require(inArea(p));
  int total = 0;
  for (const std::int16_t count : pack.levelCounts) total += count;
  require(pack.levelCounts[0] > 0 && total == static_cast<int>(pack.places.size()));
  int level = 1;
  for (const PackPlace& place : pack.places) {
    require(place.level >= level && place.level <= levelCount);  // ordered by level
    level = place.level;
    require(inArea(place.point) && drawnName(place.name, placeNameMaxLength));
  }
  // The slow check costs places squared: only for packs a fuzzer makes quickly.
  if (pack.places.size() <= 400) require(everyLevelGoesOn(pack));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PackResult result = parseMapPack(bytes);
  if (result.pack) {
    checkPack(*result.pack, bytes);
    return 0;
  }
  std::size_t lines = 1;
  for (const char c : bytes) lines += c == '\n';
  require(!result.error.message.empty() && result.error.message.size() < 400);
  require(result.error.line >= 0 && static_cast<std::size_t>(result.error.line) <= lines);
  return 0;
}
