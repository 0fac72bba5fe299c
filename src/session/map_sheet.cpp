#include "session/map_sheet.h"

#include <cmath>

#include "machine/code_page.h"
#include "mapdata/border_outline.h"
#include "mapdata/data_reader.h"
#include "mapdata/map_data.h"
#include "session/json_text.h"
#include "session/map_load.h"

namespace zed {

namespace {

// The segments, places and level counts of loaded tables.
MapSheet sheetOf(std::string region, std::string checksum, const BorderOutline& outline, const Gazetteer& places,
                 const LevelTable& levels) {
  MapSheet sheet{std::move(region), std::move(checksum), outlineSegmentPoints(outline), {}, {}};
  int level = 1;
  for (int i = 1; i <= places.size(); ++i) {
    // The levels that add no place are passed over: a game there asks the places before.
    while (level < levelCount && i > levelPlaceCount(levels, level)) ++level;
    sheet.places.push_back({utf8FromName(places.name[static_cast<std::size_t>(i)]), places.point(i), level});
  }
  for (int l = 1; l <= levelCount; ++l)
    sheet.levelPlaces[static_cast<std::size_t>(l - 1)] = levels.count[static_cast<std::size_t>(l)];
  return sheet;
}

// "0.6766": the same digits on every processor and in WebAssembly.
std::string fourDecimals(double value) {
  const long long units = std::llround(value * 10000);
  const std::string digits = std::to_string(units % 10000);
  return std::to_string(units / 10000) + "." + std::string(4 - digits.size(), '0') + digits;
}

}  // namespace

MapSheet builtInMapSheet() {
  // One read position through the outline rows and then the place rows, as on the
  // loading screen.
  DataReader reader;
  BorderOutline outline;
  readBorderOutline(reader, outline);
  Gazetteer places;
  LevelTable levels;
  readGazetteer(reader, places, levels);
  return sheetOf(std::string(builtInMapName), std::string(builtInMapChecksum), outline, places, levels);
}

MapSheet packMapSheet(const MapPack& pack) {
  Gazetteer places;
  LevelTable levels;
  readPackPlaces(pack, places, levels);
  return sheetOf(utf8FromName(pack.name), pack.checksum, packBorderOutline(pack), places, levels);
}

std::string mapSheetJson(const MapSheet& sheet) {
  // Appended piece by piece: the page's call carries this, so it is kept small.
  std::string json = "{\"region\":";
  json += jsonString(sheet.region);
  json += ",\"checksum\":";
  json += jsonString(sheet.checksum);
  json += ",\"unitWidth\":";
  json += fourDecimals(gameUnitWidth);
  const auto number = [&json](int value, bool comma) {
    if (comma) json += ',';
    json += std::to_string(value);
  };
  json += ",\"levels\":[";
  for (std::size_t l = 0; l < sheet.levelPlaces.size(); ++l) number(sheet.levelPlaces[l], l > 0);
  json += "],\"outline\":";
  json += jsonOutline(sheet.outline);
  json += ",\"places\":[";
  for (std::size_t i = 0; i < sheet.places.size(); ++i) {
    const SheetPlace& place = sheet.places[i];
    json += i > 0 ? ",[" : "[";
    json += jsonString(place.name);
    number(place.point.x, true);
    number(place.point.y, true);
    number(place.level, true);
    json += ']';
  }
  json += "]}";
  return json;
}

std::string builtInSheetJson() { return mapSheetJson(builtInMapSheet()); }

std::string packSheetJson(std::string_view name, std::string_view bytes) {
  const MapLoad load = mapPackFrom(name, bytes);
  if (!load.pack) return "{\"error\":" + jsonString(load.error) + "}";
  return mapSheetJson(packMapSheet(*load.pack));
}

}  // namespace zed
