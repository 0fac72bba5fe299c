#pragma once
// What one recording shows of a pupil's session: its verdict, its games and the places
// asked in them. It is played into a playback trace by the engine (trace_playback.h)
// and read from the trace with no engine (trace_reading.h).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mapdata/map_point.h"

namespace zed {

enum class Verdict {
  matches,       // every checksum matched, to the recorded end or to a stop outside any game
  cutShort,      // every checksum matched up to the last whole entry, which is inside a game
                 // (a crash, a file taken mid-game); one that stops outside a game matches
  drifts,        // the playback parted from the recording (edited, or made by another version)
  otherMap,      // made on a map pack that was not given
  laterVersion,  // a recording format this program does not play yet
  damaged,       // not a recording this program can read
};

// Whether the file's games count: what they show follows from the recorded keys.
inline bool counts(Verdict verdict) { return verdict == Verdict::matches || verdict == Verdict::cutShort; }

enum class GameEnd {
  timeUp,        // the clock ran out
  escape,        // ESC stopped the game
  windowClosed,  // the host ended the run during the game
  cutShort,      // the recording stops during the game
  error,         // an error nobody traps ended the run
};

enum class PlaceOutcome { found, missed, stopped, closed, cut };

struct PlaceAsked {
  int index = 0;     // in the map's place table
  std::string name;  // UTF-8
  MapPoint point{};
  double askedAt = 0;  // seconds since the game's first place was asked, by the PC clock
  // Seconds since the recording began when it was asked (PlaybackHost::moment): where a
  // player of the recording seeks to show it being sought.
  double moment = 0;
  std::optional<double> foundAt;
  int help = 0;  // times F1 was pressed for it
  PlaceOutcome outcome = PlaceOutcome::missed;
};

struct GameSummary {
  int level = 0;
  int score = 0;  // at the end of the game
  GameEnd end = GameEnd::timeUp;
  std::vector<PlaceAsked> places;
};

struct SessionSummary {
  std::string file;       // the file's name, without its folder
  std::string player;     // from the header's `player` line; "" when it has none
  std::string className;  // from the header's `class` line
  Verdict verdict = Verdict::damaged;
  double at = 0;            // drifts, cutShort: the moment, seconds since the recording began
  std::string why;          // what is wrong, for every verdict but matches
  std::string map;          // UTF-8: "builtin" or the pack's region name, as played
  std::string mapChecksum;  // the header's, for matching a pack
  // The assists it was played with, as the header's lines say them ("time 300; steps
  // tap"); "" for a game without: results made with and without them are not alike.
  std::string assists;
  std::vector<GameSummary> games;
  // The map's outline as the program loaded it, segment by segment (from, to), for a
  // picture of the places; empty when the file did not play.
  std::vector<std::pair<MapPoint, MapPoint>> outline;
};

// The verdict's words: "matches", "cut short at T s", "drifts at T s", "other map",
// "later version", "damaged".
std::string verdictText(const SessionSummary& session);
std::string_view gameEndText(GameEnd end);
std::string_view outcomeText(PlaceOutcome outcome);

}  // namespace zed
