#pragma once
// Playing a recording back: read and checked against the map loaded, then the real
// program run on a playback host, headless or presented by a real host (the window, the
// page) at the recorded pace.
#include <optional>
#include <string>
#include <string_view>

#include "game/program.h"
#include "hosts/common/recording/playback_host.h"
#include "hosts/common/recording/recording_format.h"
#include "machine/screen.h"
#include "mapdata/map_pack.h"

namespace zed {

struct RecordingLoad {
  std::optional<Recording> recording;
  std::string error;  // without a recording: why, as one phrase
};

// The recording in `bytes`, if it plays on `pack` (none: the built-in map).
RecordingLoad recordingFrom(std::string_view bytes, const MapPack* pack);
// The same from the file at `path` (at most largestRecording bytes); the error names
// the file ("cannot read the recording FILE: ...", "cannot play FILE: ...").
RecordingLoad loadRecording(const std::string& path, const MapPack* pack);

// The recorded seconds from the start to the last clock reading.
double recordedSeconds(const Recording& recording);

// How a playback ended.
struct PlaybackEnd {
  int status = 0;         // the program's status, 1 after an error, 3 at a drift
  std::string drift;      // the first moment the run parted from the recording, or ""
  bool cutShort = false;  // the recording ran out before its end entry
  bool stopped = false;   // the viewer stopped it (or it was cut short)
  bool error = false;     // an error nobody traps ended it
  std::string ending;     // "ended status N" or "ended with error N" when it played to its end
};

// Large (the display, the map tables): make it with std::make_unique.
class PlaybackSession {
 public:
  // `recording` and `presenter` (if given) must outlive it.
  PlaybackSession(const Recording& recording, const MapPack* pack, Host* presenter = nullptr);
  PlaybackSession(const PlaybackSession&) = delete;
  PlaybackSession& operator=(const PlaybackSession&) = delete;

  PlaybackHost& host() { return host_; }
  const Screen& screen() const { return screen_; }
  Program& program() { return program_; }
  // Runs the program against the recording; an exception of a hook of the caller's
  // (a seek) passes through.
  PlaybackEnd run();

 private:
  PlaybackHost host_;
  Screen screen_;
  Program program_;
};

}  // namespace zed
