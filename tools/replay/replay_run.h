#pragma once
// Runs the real program (start-up, main loop, Screen) on the headless host, typing the
// keys of a parsed script and writing its pictures, states, tone log and map dump.
#include <iosfwd>
#include <string>

#include "mapdata/map_data.h"
#include "replay/replay_script.h"

namespace zed {
struct MapPack;
}

namespace zed::replay {

// Runs the script and returns the tool's exit status: 0 when the script ran to its end
// or the program ended by itself (the last line on `out` says which), 1 when the program
// met an error it does not handle or an output file could not be written (the reason
// goes to `err`). Output files are written relative to the current directory.
// `pack` is the map pack to play, or none for the built-in map.
int runReplay(const Options& options, const Script& script, std::ostream& out, std::ostream& err,
              const MapPack* pack = nullptr);

// Virtual times in the final line and the tone log: seconds with 4 decimals.
std::string secondsText(double seconds);

// The --dump-map text of the converted map tables.
std::string mapDumpText(const MapData& map);
// A tone log line: START FREQUENCY TICKS.
std::string toneLine(double start, int frequency, double ticks);

}  // namespace zed::replay
