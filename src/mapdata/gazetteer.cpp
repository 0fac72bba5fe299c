/*
 * Fills the place table and the level table from the built-in rows or from a map pack, with or
 * without plotting dots. Places are kept in level order, so those in play at a level are the first
 * levelPlaceCount entries. Built-in values are converted from degrees and minutes on the way in,
 * while a pack's are copied as they are.
 */
#include "mapdata/gazetteer.h"

#include "machine/screen.h"
#include "mapdata/border_outline.h"
#include "mapdata/drawing_steps.h"
#include "mapdata/map_pack.h"

namespace zed {

void readPlace(DataReader& reader, Gazetteer& places, int i) {
  places.name[i] = reader.readText();
  places.latitude[i] = reader.readNumber();
  places.longitude[i] = reader.readNumber();
  places.latitude[i] = degreeMinuteToMapUnits(places.latitude[i]);
  places.longitude[i] = degreeMinuteToMapUnits(places.longitude[i]);
}

void readGazetteer(DataReader& reader, Gazetteer& places, LevelTable& levels) {
  for (int i = placeCount; i >= 1; --i) readPlace(reader, places, i);
  for (int level = 1; level <= levelCount; ++level) levels.count[level] = levelCounts[level - 1];
}

void loadGazetteer(Screen& screen, DataReader& reader, Gazetteer& places, LevelTable& levels) {
  // The rows are stored from the last index to the first, so Amsterdam's dot comes last.
  for (int i = placeCount; i >= 1; --i) {
    // The entry must be read and converted before its point can be plotted.
    readPlace(reader, places, i);
    screen.setPixel(places.point(i));
  }
  for (int level = 1; level <= levelCount; ++level) levels.count[level] = levelCounts[level - 1];
}

void readPackPlaces(const MapPack& pack, Gazetteer& places, LevelTable& levels) {
  const std::size_t count = pack.places.size();
  // Assigning replaces whatever the tables held and leaves entry 0 as the unused one.
  places.name.assign(count + 1, std::string());
  places.latitude.assign(count + 1, 0);
  places.longitude.assign(count + 1, 0);
  for (std::size_t i = 1; i <= count; ++i) {
    const PackPlace& place = pack.places[i - 1];
    places.name[i] = place.name;
    places.latitude[i] = place.point.y;
    places.longitude[i] = place.point.x;
  }
  for (int level = 1; level <= levelCount; ++level) levels.count[level] = pack.levelCounts[level - 1];
}

void loadPackPlaces(Screen& screen, const MapPack& pack, Gazetteer& places, LevelTable& levels) {
  readPackPlaces(pack, places, levels);
  // From the last to the first, as the built-in dots are drawn.
  const std::size_t count = pack.places.size();
  // Drawing k takes pack index count - 1 - k, so k = 0 plots the last place. More than 807 places
  // share 807 - 201 = 606 changes of the display.
  drawInSteps(screen, count, static_cast<std::size_t>(placeCount),
              [&](std::size_t k) { screen.setPixel(pack.places[count - 1 - k].point); });
}

std::int16_t levelPlaceCount(const LevelTable& levels, int level) {
  int sum = 0;
  // With the built-in counts, level 2 gives 51 + 87 = 138. Level 0 gives 0, and a level above 10
  // makes at() throw.
  for (int l = 1; l <= level; ++l) sum += levels.count.at(static_cast<std::size_t>(l));
  return static_cast<std::int16_t>(sum);
}

}  // namespace zed
