#pragma once
// Plays a recording (made by the window or the page) on the virtual machine: the real
// program, answered at every seam call with what it read when it was recorded, with the
// replay tool's outputs and the final picture and state.
#include <iosfwd>

#include "replay/replay_script.h"

namespace zed {
struct MapPack;
}

namespace zed::replay {

// Returns the tool's exit status: 0 when the run matched every checksum of the recording
// (to its end, or to its last whole entry when it was cut short), 3 at the first drift
// (the moment goes to `err`), 2 when the recording cannot be read or played, 1 when an
// output file cannot be written.
// `pack` is the map pack given with --map (none: the built-in map); a recording made on
// another map is refused.
int playRecording(const Options& options, std::ostream& out, std::ostream& err, const MapPack* pack);

}  // namespace zed::replay
