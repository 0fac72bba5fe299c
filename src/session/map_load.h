#pragma once
// The map a session plays: a map pack read and checked whole before anything is drawn,
// or the built-in map; and how a recording and the page name it.
#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/recording/recording_host.h"
#include "mapdata/map_pack.h"

namespace zed {

struct MapLoad {
  std::optional<MapPack> pack;
  std::string error;  // without a pack: one line naming the file and what is wrong
};

// Reads the pack at `path` (at most mapPackMaxBytes) and checks it.
MapLoad loadMapPack(const std::string& path);
// Checks the pack `bytes`, named `name` in a message (the page's chosen file).
MapLoad mapPackFrom(std::string_view name, std::string_view bytes);

// A map as a person reads it: the region's name (UTF-8) and the checksum
// ("builtin" for the built-in map, else the pack's).
struct ShownMap {
  std::string name;
  std::string checksum;
};
ShownMap shownMap(const MapPack* pack);

// The map as a recording's header names it.
RecordedMap recordedMap(const MapPack* pack);

// Why a recording cannot play on the map loaded (`pack`, or the built-in map without
// one), or "" when it is the map it was made on.
std::string mapRefusal(const RecordingHeader& header, const MapPack* pack);

}  // namespace zed
