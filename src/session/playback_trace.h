#pragma once
// What a recording's playback showed, as raw facts and nothing read into them: the
// descriptive header lines, the verdict of the file as a recording, the map's outline,
// and the moments the game polled in a search, sounded a tone or ended a game, each with
// the game's state then. The engine plays a recording into a trace; the summary is read
// from the trace alone (trace_reading.h), so a program with no engine in it (the review
// page's) can read one. Its text form is compact, and read back to the same values.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mapdata/map_point.h"
#include "session/class_summary.h"

namespace zed {

// The last event of a run that played without drift is its runEnded, with the state
// the run ended in.
enum class TraceEventKind { searchPoll, tone, gameEnded, runEnded };

// How the played run ended, when it played without drift.
enum class TraceRunEnd {
  none,     // not played: the verdict says why
  program,  // the program ended itself (or the host ended it, closing its window)
  error,    // an error nobody traps
  stopped,  // the recording ran out with no end entry
};

// The game's state at an event; a poll that shows the same as the poll just before it,
// with nothing between, is left out of the trace.
struct TraceEvent {
  TraceEventKind kind = TraceEventKind::searchPoll;
  double at = 0;  // recorded seconds since the recording began
  int level = 0;
  int score = 0;
  int target = 0;  // the place sought: its index in the map's place table
  MapPoint point{};
  int found = 0;      // the game's foundFlag
  int escape = 0;     // the game's escapeFlag
  int frequency = 0;  // a tone's
  friend bool operator==(const TraceEvent&, const TraceEvent&) = default;
};

struct TracePlace {
  int index = 0;
  std::string name;  // UTF-8
  friend bool operator==(const TracePlace&, const TracePlace&) = default;
};

struct PlaybackTrace {
  std::string file;                    // the file's name, without its folder
  std::string player;                  // the header's `player` line, "" without
  std::string className;               // the header's `class` line
  Verdict verdict = Verdict::damaged;  // as a recording: matches once it played to its end
  double at = 0;                       // drifts: the moment
  std::string why;
  std::string map;  // UTF-8: "builtin" or the pack's region name
  std::string mapChecksum;
  std::string assists;  // the header's assists, "; " between them
  TraceRunEnd end = TraceRunEnd::none;
  std::vector<std::pair<MapPoint, MapPoint>> outline;
  std::vector<TracePlace> places;  // the name of every place an event names
  std::vector<TraceEvent> events;
  friend bool operator==(const PlaybackTrace&, const PlaybackTrace&) = default;
};

// The trace as text: a first line naming the form, then one line a field or an event.
std::string traceText(const PlaybackTrace& trace);

struct TraceRead {
  PlaybackTrace trace;
  std::string error;  // "" when the text was read whole; else what is wrong, and where
};

// The trace a traceText wrote; anything else is refused with its first fault.
TraceRead readTrace(std::string_view text);

}  // namespace zed
