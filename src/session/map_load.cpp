/*
 * Turns a pack's file or bytes into either a map pack or an error text, and names the map in use
 * for people, for a recording's header and for the check that a recording fits it. In the naming
 * and the check, a null pack means the built-in map.
 */
#include "session/map_load.h"

#include "machine/code_page.h"
#include "machine/quoted_field.h"
#include "mapdata/map_data.h"
#include "session/input_file.h"

namespace zed {

MapLoad loadMapPack(const std::string& path) {
  const InputFile file = readInputFile(path, mapPackMaxBytes);
  if (!file.error.empty()) {
    MapLoad load;
    // A file over the limit is reported in the same form as a pack that fails to parse.
    load.error = file.tooLarge ? packErrorText(path, PackError{0, file.error})
                               : "cannot read " + fileNameText(path) + ": " + file.error;
    return load;
  }
  return mapPackFrom(path, file.bytes);
}

MapLoad mapPackFrom(std::string_view name, std::string_view bytes) {
  MapLoad load;
  PackResult read = parseMapPack(bytes);
  if (read.pack) load.pack = std::move(read.pack);
  else load.error = packErrorText(name, read.error);
  return load;
}

ShownMap shownMap(const MapPack* pack) {
  if (pack == nullptr) return {std::string(builtInMapName), std::string(builtInMapChecksum)};
  return {utf8FromName(pack->name), pack->checksum};
}

// Keeps the pack's name as it is stored, where shownMap converts it to UTF-8.
RecordedMap recordedMap(const MapPack* pack) {
  RecordedMap map;  // the built-in map, as the header has always named it
  if (pack != nullptr) map = {pack->name, pack->checksum};
  return map;
}

std::string mapRefusal(const RecordingHeader& header, const MapPack* pack) {
  const RecordedMap loaded = recordedMap(pack);
  const bool madeOnBuiltin = header.map == recordedBuiltinMapName;
  const bool loadedBuiltin = pack == nullptr;
  // A recording made on the built-in map is known by its name, one made on a pack by the checksum
  // alone, so a pack renamed but with an equal checksum still plays.
  if (madeOnBuiltin ? loadedBuiltin : header.mapChecksum == loaded.checksum) return {};
  const std::string made =
      madeOnBuiltin ? std::string("the built-in map")
                    : "the map pack " + quotedField(header.map) + " (" + fieldExcerpt(header.mapChecksum) + ")";
  const std::string now = loadedBuiltin ? std::string("the built-in map") : "a map pack " + loaded.checksum;
  return "made on " + made + ", but " + now + " is loaded" +
         (madeOnBuiltin ? ": play it without --map" : ": play it with --map and that pack");
}

}  // namespace zed
