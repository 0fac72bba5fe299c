#include "session/class_summary.h"

#include <memory>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/recording/playback_host.h"
#include "hosts/common/recording/recording_format.h"
#include "machine/code_page.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "session/header_lines.h"
#include "session/map_load.h"
#include "session/playback.h"
#include "session/summary_csv.h"
#include "shell/startup.h"

namespace zed {

namespace {

// The blink tone of help and of a found place; found sounds it with foundFlag set.
constexpr int blinkFrequency = 300;

std::string baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Watches a playback from outside the game: the search loop's polls, the tones the
// program sounds and the ends of games give every place asked, found, helped or missed.
class GameWatch {
 public:
  GameWatch(const PlaybackHost& host, const Program& program) : host_(host), program_(program) {}

  void searchPoll() {
    const GameState& g = program_.game;
    if (!inGame_) {
      inGame_ = true;
      GameSummary game;
      game.level = g.level;
      games_.push_back(std::move(game));
      start_ = host_.moment();
    }
    GameSummary& game = games_.back();
    helpSounding_ = false;
    game.score = g.score;
    // Two places in a row are never the same (the next is always far enough away).
    if (game.places.empty() || game.places.back().index != g.targetIndex || game.places.back().foundAt) {
      PlaceAsked place;
      place.index = g.targetIndex;
      if (g.targetIndex >= 0 && static_cast<std::size_t>(g.targetIndex) < program_.map.places.name.size())
        place.name = utf8FromName(program_.map.places.name[g.targetIndex]);
      place.point = g.target;
      place.askedAt = now();
      game.places.push_back(std::move(place));
    }
  }

  void tone(int frequency) {
    if (!inGame_ || frequency != blinkFrequency || games_.back().places.empty()) return;
    PlaceAsked& place = games_.back().places.back();
    if (program_.game.foundFlag == 1) {
      if (!place.foundAt) place.foundAt = now();
    } else if (!helpSounding_) {  // the first of help's five blinks
      helpSounding_ = true;
      ++place.help;
    }
  }

  void gameEnded() {
    if (!inGame_) return;
    const GameState& g = program_.game;
    GameSummary& game = games_.back();
    game.score = g.score;
    game.end = g.escapeFlag == 1 ? GameEnd::escape : GameEnd::timeUp;
    // ESC during the found blinks ends the game before a blink sounds.
    if (!game.places.empty() && g.foundFlag == 1 && !game.places.back().foundAt) game.places.back().foundAt = now();
    close(game.end == GameEnd::escape ? PlaceOutcome::stopped : PlaceOutcome::missed);
  }

  // The run ended while a game was on: the window was closed, the recording cut, an error.
  void runEnded(GameEnd end) {
    if (!inGame_) return;
    GameSummary& game = games_.back();
    game.score = program_.game.score;
    game.end = end;
    close(end == GameEnd::windowClosed ? PlaceOutcome::closed : PlaceOutcome::cut);
  }

  bool inGame() const { return inGame_; }
  std::vector<GameSummary> games() && { return std::move(games_); }

 private:
  double now() const { return host_.moment() - start_; }

  void close(PlaceOutcome unfound) {
    for (PlaceAsked& place : games_.back().places) place.outcome = place.foundAt ? PlaceOutcome::found : unfound;
    inGame_ = false;
  }

  const PlaybackHost& host_;
  const Program& program_;
  std::vector<GameSummary> games_;
  bool inGame_ = false;
  bool helpSounding_ = false;
  double start_ = 0;
};

// The playback (the session floor's, so that the recording's assists play too) and
// what watches it; large, so kept off the stack.
struct Playback {
  Playback(const Recording& recording, const MapPack* pack)
      : session(recording, pack), host(session.host()), program(session.program()), watch(host, program) {
    host.onTone([this](double, int frequency, double) { watch.tone(frequency); });
    program.hooks.searchPoll = [this](const Program&) { watch.searchPoll(); };
    program.hooks.gameEnded = [this](const Program&) { watch.gameEnded(); };
    program.hooks.loaded = [this](const Program& loaded) {
      for (const OutlineSegment& s : outlineSegments(loaded.map.outline))
        outline.emplace_back(loaded.map.outline.point(s.from), loaded.map.outline.point(s.to));
    };
  }

  std::vector<std::pair<MapPoint, MapPoint>> outline;

  PlaybackSession session;
  PlaybackHost& host;
  Program& program;
  GameWatch watch;
};

void play(const Recording& recording, const MapPack* pack, SessionSummary& session) {
  auto playback = std::make_unique<Playback>(recording, pack);
  std::string drift;
  try {
    const int status = runProgram(playback->program);
    drift = playback->host.checkEnd(RunEnd::program, status);
    // The program itself ends only outside a game: one still on was ended by the host.
    if (drift.empty()) playback->watch.runEnded(GameEnd::windowClosed);
  } catch (const ScreenError& error) {
    drift = playback->host.checkEnd(RunEnd::error, error.code);
    if (drift.empty()) playback->watch.runEnded(GameEnd::error);
  } catch (const PlaybackStopped&) {
    // A page's recording is handed in while its program runs on: stopping outside a
    // game, it holds every game whole.
    if (playback->watch.inGame()) {
      session.verdict = Verdict::cutShort;
      session.at = playback->host.moment();
      session.why = "the recording stops during a game (cut short)";
      playback->watch.runEnded(GameEnd::cutShort);
    }
  } catch (const PlaybackDrift& found) {
    drift = found.message;
  }
  if (!drift.empty()) {
    session.verdict = Verdict::drifts;
    session.at = playback->host.moment();
    session.why = drift;
    return;
  }
  if (session.verdict != Verdict::cutShort) session.verdict = Verdict::matches;
  session.games = std::move(playback->watch).games();
  session.outline = std::move(playback->outline);
}

}  // namespace

SessionSummary summarizeRecording(std::string_view path, std::string_view bytes, std::span<const MapPack> packs) {
  SessionSummary session;
  session.file = baseName(path);
  session.player = headerLineValue(bytes, "player").value_or("");
  session.className = headerLineValue(bytes, "class").value_or("");

  if (const std::optional<long> format = headerFormat(bytes); format && *format > recordingFormat) {
    session.verdict = Verdict::laterVersion;
    const RecordingRead read = readRecording(bytes);
    session.why = read.error.empty() ? "a later recording format" : read.error;
    return session;
  }
  const RecordingRead read = readRecording(bytes);
  if (!read.recording) {
    session.verdict = Verdict::damaged;
    session.why = read.error;
    return session;
  }
  const RecordingHeader& header = read.recording->header;
  session.mapChecksum = header.mapChecksum;
  for (const std::string& assist : header.assists) session.assists += (session.assists.empty() ? "" : "; ") + assist;
  const MapPack* pack = nullptr;
  if (header.mapChecksum != recordedBuiltinMapChecksum) {
    for (const MapPack& candidate : packs)
      if (candidate.checksum == header.mapChecksum) pack = &candidate;
    if (pack == nullptr) {
      session.verdict = Verdict::otherMap;
      session.map = header.map;
      session.why = "made on the map \"" + header.map + "\" (" + header.mapChecksum + "), which was not given";
      return session;
    }
  }
  if (const std::string refusal = mapRefusal(header, pack); !refusal.empty()) {
    session.verdict = Verdict::otherMap;
    session.why = refusal;
    return session;
  }
  session.map = pack != nullptr ? utf8FromName(pack->name) : std::string(recordedBuiltinMapName);
  play(*read.recording, pack, session);
  return session;
}

std::string verdictText(const SessionSummary& session) {
  switch (session.verdict) {
    case Verdict::matches: return "matches";
    case Verdict::cutShort: return "cut short at " + tenthsText(session.at) + " s";
    case Verdict::drifts: return "drifts at " + tenthsText(session.at) + " s";
    case Verdict::otherMap: return "other map";
    case Verdict::laterVersion: return "later version";
    case Verdict::damaged: return "damaged";
  }
  return "";
}

std::string_view gameEndText(GameEnd end) {
  switch (end) {
    case GameEnd::timeUp: return "time's up";
    case GameEnd::escape: return "ESC";
    case GameEnd::windowClosed: return "window closed";
    case GameEnd::cutShort: return "cut short";
    case GameEnd::error: return "error";
  }
  return "";
}

std::string_view outcomeText(PlaceOutcome outcome) {
  switch (outcome) {
    case PlaceOutcome::found: return "found";
    case PlaceOutcome::missed: return "missed";
    case PlaceOutcome::stopped: return "stopped";
    case PlaceOutcome::closed: return "closed";
    case PlaceOutcome::cut: return "cut";
  }
  return "";
}

}  // namespace zed
