#include "session/trace_reading.h"

namespace zed {

namespace {

// The blink tone of help and of a found place; found sounds it with foundFlag set.
constexpr int blinkFrequency = 300;

// Follows the trace's events: the search loop's polls, the tones the program sounded
// and the ends of games give every place asked, found, helped or missed.
class GameWatch {
 public:
  explicit GameWatch(const PlaybackTrace& trace) : trace_(trace) {}

  void searchPoll(const TraceEvent& e) {
    if (!inGame_) {
      inGame_ = true;
      GameSummary game;
      game.level = e.level;
      games_.push_back(std::move(game));
      start_ = e.at;
      settled_ = false;
    }
    GameSummary& game = games_.back();
    helpSounding_ = false;
    game.score = e.score;
    // Two places in a row are never the same (the next is always far enough away).
    if (game.places.empty() || game.places.back().index != e.target || game.places.back().foundAt) {
      PlaceAsked place;
      place.index = e.target;
      place.name = nameOf(e.target);
      place.point = e.point;
      place.askedAt = e.at - start_;
      place.moment = e.at;
      game.places.push_back(std::move(place));
    }
  }

  // The menus before a game read no clock, so its first place is named with the clock of
  // a screen left long ago: the next reading is when it was asked, and the game began.
  // A later place is named with the clock its game last read.
  void settle(const TraceEvent& e) {
    if (!inGame_ || settled_ || games_.back().places.empty()) return;
    if (e.at == start_) return;
    settled_ = true;
    start_ = e.at;
    games_.back().places.back().moment = e.at;
  }

  void tone(const TraceEvent& e) {
    if (!inGame_ || e.frequency != blinkFrequency || games_.back().places.empty()) return;
    PlaceAsked& place = games_.back().places.back();
    if (e.found == 1) {
      if (!place.foundAt) place.foundAt = e.at - start_;
    } else if (!helpSounding_) {  // the first of help's five blinks
      helpSounding_ = true;
      ++place.help;
    }
  }

  void gameEnded(const TraceEvent& e) {
    if (!inGame_) return;
    GameSummary& game = games_.back();
    game.score = e.score;
    game.end = e.escape == 1 ? GameEnd::escape : GameEnd::timeUp;
    // ESC during the found blinks ends the game before a blink sounds.
    if (!game.places.empty() && e.found == 1 && !game.places.back().foundAt)
      game.places.back().foundAt = e.at - start_;
    close(game.end == GameEnd::escape ? PlaceOutcome::stopped : PlaceOutcome::missed);
  }

  // The run ended while a game was on: the window was closed, the recording cut, an error.
  void runEnded(GameEnd end) {
    if (!inGame_) return;
    GameSummary& game = games_.back();
    game.score = score_;
    game.end = end;
    close(end == GameEnd::windowClosed ? PlaceOutcome::closed : PlaceOutcome::cut);
  }

  void take(const TraceEvent& e) {
    score_ = e.score;
    settle(e);
    switch (e.kind) {
      case TraceEventKind::searchPoll: searchPoll(e); break;
      case TraceEventKind::tone: tone(e); break;
      case TraceEventKind::gameEnded: gameEnded(e); break;
      case TraceEventKind::runEnded: break;
    }
  }

  bool inGame() const { return inGame_; }
  std::vector<GameSummary> games() && { return std::move(games_); }

 private:
  std::string nameOf(int index) const {
    for (const TracePlace& place : trace_.places)
      if (place.index == index) return place.name;
    return "";
  }

  void close(PlaceOutcome unfound) {
    for (PlaceAsked& place : games_.back().places) place.outcome = place.foundAt ? PlaceOutcome::found : unfound;
    inGame_ = false;
  }

  const PlaybackTrace& trace_;
  std::vector<GameSummary> games_;
  bool inGame_ = false;
  bool helpSounding_ = false;
  bool settled_ = false;  // the game's first place has the moment it was asked
  double start_ = 0;
  int score_ = 0;  // the game's, at the last event
};

}  // namespace

SessionSummary summaryFromTrace(const PlaybackTrace& trace) {
  SessionSummary session;
  session.file = trace.file;
  session.player = trace.player;
  session.className = trace.className;
  session.verdict = trace.verdict;
  session.at = trace.at;
  session.why = trace.why;
  session.map = trace.map;
  session.mapChecksum = trace.mapChecksum;
  session.assists = trace.assists;
  if (trace.end == TraceRunEnd::none) return session;

  GameWatch watch(trace);
  double endAt = 0;
  for (const TraceEvent& e : trace.events) {
    watch.take(e);
    endAt = e.at;
  }
  switch (trace.end) {
    case TraceRunEnd::none: break;
    // The program itself ends only outside a game: one still on was ended by the host.
    case TraceRunEnd::program: watch.runEnded(GameEnd::windowClosed); break;
    case TraceRunEnd::error: watch.runEnded(GameEnd::error); break;
    case TraceRunEnd::stopped:
      // A page's recording is handed in while its program runs on: stopping outside a
      // game, it holds every game whole.
      if (watch.inGame()) {
        session.verdict = Verdict::cutShort;
        session.at = endAt;
        session.why = "the recording stops during a game (cut short)";
        watch.runEnded(GameEnd::cutShort);
      }
      break;
  }
  session.games = std::move(watch).games();
  session.outline = trace.outline;
  return session;
}

SessionSummary summaryFromTraceText(std::string_view text) {
  const TraceRead read = readTrace(text);
  if (read.error.empty()) return summaryFromTrace(read.trace);
  SessionSummary session;
  session.file = read.trace.file;
  session.why = read.error;
  return session;
}

}  // namespace zed
