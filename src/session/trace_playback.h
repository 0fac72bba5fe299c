#pragma once
// The engine's part of the class summary: a recording played back headless on the real
// program, watched from outside the game into a playback trace; never from what the file
// says of itself, but for the pupil's name, which only describes. Only a file whose
// playback matches every checksum says anything about its games.
#include <span>
#include <string_view>

#include "mapdata/map_pack.h"
#include "session/class_summary.h"
#include "session/playback_trace.h"

namespace zed {

// Plays `bytes` (the whole file named `path`) into a trace. A pack the recording names
// by checksum is taken from `packs`; without it the verdict is otherMap. Never throws
// for any bytes.
PlaybackTrace playbackTrace(std::string_view path, std::string_view bytes, std::span<const MapPack> packs);

// The same, then read (trace_reading.h) through the trace's text, as the review page
// reads it: the summary the replay tool writes.
SessionSummary summarizeRecording(std::string_view path, std::string_view bytes, std::span<const MapPack> packs);

}  // namespace zed
