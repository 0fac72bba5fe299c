// The playback trace between the engine's stage and the reading stage: its text reads
// back to the same trace, a spoilt text is refused with its fault, and the reading
// stage, on traces made by hand, tells the games as the engine's playback would.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "session/input_file.h"
#include "session/playback_trace.h"
#include "session/summary_csv.h"
#include "session/trace_playback.h"
#include "session/trace_reading.h"

namespace zed {
namespace {

using Kind = TraceEventKind;

// Makes one event by hand. The level is fixed at 3 and the point follows from the target, its x
// being ten times the target's number, so that a test can check that a place came out with its own
// point: target 18 stands at (180, 5200). Mind the last two arguments: here frequency comes before
// escape, while in the event itself escape comes first.
TraceEvent event(Kind kind, double at, int target, int score = 0, int found = 0, int frequency = 0, int escape = 0) {
  return {kind, at, 3, score, target, {static_cast<std::int16_t>(10 * target), 5200}, found, escape, frequency};
}

// Wraps a game's events in the trace of a file that played and matched, with names for the places
// 5 and 18, and closes it with a runEnded event. Callers leave that event out; given no events at
// all, the trace still holds it.
PlaybackTrace played(std::vector<TraceEvent> events, TraceRunEnd end = TraceRunEnd::program) {
  PlaybackTrace trace;
  trace.file = "anna.zrec";
  trace.verdict = Verdict::matches;
  trace.map = "builtin";
  trace.end = end;
  trace.places = {{5, "Gorinchem"}, {18, "Leiderdorp"}};
  trace.events = std::move(events);
  // The run ends in the state of the last event, a second later.
  TraceEvent last = trace.events.empty() ? TraceEvent{} : trace.events.back();
  // The closing event keeps the level, score, target and flags of the one before it; only kind and
  // moment differ. A last poll at 10 thus gives a run that ends at 11.
  last.kind = Kind::runEnded;
  last.at += 1;
  trace.events.push_back(last);
  return trace;
}

TEST(PlaybackTrace, ItsTextReadsBackToTheSameTrace) {
  // A third has no short decimal form, so a moment written in rounded decimals would come back as
  // another number.
  PlaybackTrace odd = played({event(Kind::searchPoll, 0.1, 5), event(Kind::tone, 1.0 / 3, 5, 1, 1, 300)});
  odd.player = "de Vries, Anna \\ \"An\"";
  // A line end inside a field must be escaped, as it would otherwise close the line of the text.
  // The backslash followed by an n needs an escape in its turn, or it would read back as a line
  // end.
  odd.className = "two\r\nlines\nand a \\n that is not one";
  // The length is given because a string made from the bare literal would stop at the NUL. The 39
  // bytes are 37 before the NUL, the NUL itself and the full stop.
  odd.why = std::string(" leading and trailing blanks, a NUL: \0.", 39);
  odd.map = "Liège";
  odd.assists = "time 300; steps tap";
  odd.at = -0.0;
  // The ends of the 16-bit range must pass; one step further, 32768, is refused in the next test.
  odd.outline = {{{std::numeric_limits<std::int16_t>::min(), -1}, {std::numeric_limits<std::int16_t>::max(), 0}}};
  odd.places.push_back({-1, ""});
  // These two events stand after the run's end and out of time order: the text carries events as
  // they come, without sorting or judging them. Their moments are the largest double and the
  // smallest one above zero.
  odd.events.push_back(event(Kind::gameEnded, std::numeric_limits<double>::max(), 18, -7, 1, 0, 1));
  odd.events.push_back(event(Kind::searchPoll, std::numeric_limits<double>::denorm_min(), 0));

  PlaybackTrace unplayed;
  unplayed.file = "x.zrec";
  unplayed.verdict = Verdict::otherMap;
  unplayed.why = "made on the map \"Gelderland\" (1234abcd), which was not given";

  const std::pair<const char*, PlaybackTrace> cases[] = {
      {"an empty trace", PlaybackTrace{}},
      {"unplayed", unplayed},
      {"odd fields", odd},
      {"stopped", played({event(Kind::searchPoll, 2, 5)}, TraceRunEnd::stopped)},
      {"an error", played({}, TraceRunEnd::error)},
  };
  for (const auto& [what, trace] : cases) {
    SCOPED_TRACE(what);
    const std::string text = traceText(trace);
    EXPECT_EQ(text.find('\0'), std::string::npos);  // it goes between the programs as a C string
    const TraceRead read = readTrace(text);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.trace, trace);
    EXPECT_EQ(traceText(read.trace), text);
    // The comparison of the traces cannot see this, since -0.0 == 0.0 holds for doubles.
    EXPECT_EQ(std::signbit(read.trace.at), std::signbit(trace.at));  // -0 stays -0: the bits are kept
  }
}

TEST(PlaybackTrace, ASpoiltTextIsRefusedWithItsFault) {
  const std::string good = traceText(played({event(Kind::searchPoll, 0.5, 5)}));
  const std::string head = "zedividud playback trace 1\n";
  // Some of these stand just past a limit. Sixteen hexadecimal digits hold the 64 bits of a
  // double, so a moment of seventeen is too long. An event has nine values after its letter, so 0
  // to 7 is one short and 0 to 9 one too many. The cases around "end 1" are about what stands
  // beside the number, not about its range.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"another file", "ZEDIVIDUD RECORDING 2\n"},
      {"a later form", "zedividud playback trace 2\n"},
      {"no last line end", good.substr(0, good.size() - 1)},
      {"an unknown line", head + "colour blue\n"},
      {"an empty line", head + "\n"},
      {"a verdict out of range", head + "verdict 6 0\n"},
      {"a negative verdict", head + "verdict -1 0\n"},
      {"a verdict without its moment", head + "verdict 0\n"},
      {"a run end out of range", head + "end 4\n"},
      {"a moment not in hexadecimal", head + "verdict 0 1.5\n"},
      {"a moment too long", head + "verdict 0 10000000000000000\n"},
      {"a point off the map's range", head + "outline 0 0 32768 0\n"},
      {"an outline of half a segment", head + "outline 1 2\n"},
      {"a number with more after it", head + "end 1x\n"},
      {"two blanks", head + "end  1\n"},
      {"a blank at the end", head + "end 1 \n"},
      {"an unknown escape", head + "file a\\tb\n"},
      {"an escape at the end", head + "file a\\\n"},
      {"an event too short", head + "p 0 1 2 3 4 5 6 7\n"},
      {"an event too long", head + "p 0 1 2 3 4 5 6 7 8 9\n"},
      {"an unknown event", head + "x 0 1 2 3 4 5 6 7 8\n"},
      {"a place without a number", head + "place Gorinchem\n"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const TraceRead read = readTrace(text);
    EXPECT_NE(read.error, "");
    // Read as a summary it is a damaged file, saying why, and shows no games.
    const SessionSummary session = summaryFromTraceText(text);
    EXPECT_EQ(session.verdict, Verdict::damaged);
    EXPECT_EQ(session.why, read.error);
    EXPECT_TRUE(session.games.empty());
  }
  EXPECT_EQ(readTrace(head + "file x\nend 9\n").error, "the playback trace has a malformed line 3");
  EXPECT_EQ(readTrace(head + "colour blue\n").error, "the playback trace has an unknown line 2");
}

TEST(TraceReading, TheGamesAreToldFromTheEventsAlone) {
  // Help and a place found sound the same tone; the event's found flag tells them apart, 1 for
  // found and 0 for help.
  constexpr int blink = 300;
  // The outcomes and help lists run side by side, one entry for each place asked in the game, in
  // the order of asking.
  struct Case {
    const char* what;
    PlaybackTrace trace;
    Verdict verdict;
    GameEnd end;
    std::vector<PlaceOutcome> outcomes;
    std::vector<int> help;
    int score;
  };
  // How a game ended comes from its gameEnded event: time's up with escape 0, ESC with escape 1.
  // Without that event the run's end decides: the program's own end means the window was closed,
  // an error or a stop cuts the game off. The place being asked then takes its outcome from the
  // same source, unless it was found already. Every trace goes in with the verdict matches; only
  // the stopped one comes out as cut short.
  const Case cases[] = {
      {"found, then time's up",
       // The place is named with an old clock (10); the clock's next reading (10.5) is
       // when it was asked and the game began.
       played({event(Kind::searchPoll, 10, 5), event(Kind::searchPoll, 10.5, 5),
               event(Kind::tone, 12, 5, 3, 1, blink), event(Kind::tone, 12.2, 5, 3, 1, blink),
               event(Kind::searchPoll, 13, 18, 3), event(Kind::gameEnded, 160, 18, 3)}),
       Verdict::matches,
       GameEnd::timeUp,
       {PlaceOutcome::found, PlaceOutcome::missed},
       {0, 0},
       3},
      {"help's five blinks count once; help again after a poll counts again",
       played({event(Kind::searchPoll, 10, 5), event(Kind::tone, 11, 5, 0, 0, blink),
               event(Kind::tone, 11.2, 5, 0, 0, blink), event(Kind::tone, 11.4, 5, 0, 0, blink),
               event(Kind::searchPoll, 12, 5), event(Kind::tone, 13, 5, 0, 0, blink),
               event(Kind::gameEnded, 14, 5, 0, 0, 0, 1)}),
       Verdict::matches,
       GameEnd::escape,
       {PlaceOutcome::stopped},
       {2},
       0},
      {"other tones count for nothing",
       played({event(Kind::searchPoll, 10, 5), event(Kind::tone, 11, 5, 0, 0, 100),
               event(Kind::tone, 11.5, 5, 0, 1, 500), event(Kind::gameEnded, 14, 5, 0, 0, 0, 1)}),
       Verdict::matches,
       GameEnd::escape,
       {PlaceOutcome::stopped},
       {0},
       0},
      {"ESC during the found blinks: found all the same",
       played({event(Kind::searchPoll, 10, 5), event(Kind::gameEnded, 12, 5, 3, 1, 0, 1)}),
       Verdict::matches,
       GameEnd::escape,
       {PlaceOutcome::found},
       {0},
       3},
      {"the window closed in a game",
       played({event(Kind::searchPoll, 10, 5, 6)}),
       Verdict::matches,
       GameEnd::windowClosed,
       {PlaceOutcome::closed},
       {0},
       6},
      {"an error in a game",
       played({event(Kind::searchPoll, 10, 5)}, TraceRunEnd::error),
       Verdict::matches,
       GameEnd::error,
       {PlaceOutcome::cut},
       {0},
       0},
      {"the recording stops in a game",
       played({event(Kind::searchPoll, 10, 5)}, TraceRunEnd::stopped),
       Verdict::cutShort,
       GameEnd::cutShort,
       {PlaceOutcome::cut},
       {0},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SessionSummary s = summaryFromTrace(c.trace);
    EXPECT_EQ(s.verdict, c.verdict);
    ASSERT_EQ(s.games.size(), 1u);
    const GameSummary& game = s.games[0];
    EXPECT_EQ(game.level, 3);
    EXPECT_EQ(game.end, c.end);
    EXPECT_EQ(game.score, c.score);
    // The counts must agree before the loop, which uses one index for the places, the outcomes and
    // the help.
    ASSERT_EQ(game.places.size(), c.outcomes.size());
    for (std::size_t i = 0; i < game.places.size(); ++i) {
      EXPECT_EQ(game.places[i].outcome, c.outcomes[i]) << i;
      EXPECT_EQ(game.places[i].help, c.help[i]) << i;
      // Holds by the way the events are made. A point carried over from the place before would
      // show here, as 50 for target 18 instead of 180.
      EXPECT_EQ(game.places[i].point.x, 10 * game.places[i].index);
    }
    EXPECT_EQ(game.places[0].name, "Gorinchem");
    EXPECT_EQ(game.places[0].askedAt, 0);  // from the game's first poll
    // The text between the stages changes nothing.
    EXPECT_EQ(summaryJson(summaryFromTraceText(traceText(c.trace))), summaryJson(s));
  }

  // The cases are picked by position, 6 being the stopped recording and 0 the game with two
  // places; a case put in between shifts these numbers.
  const SessionSummary cut = summaryFromTrace(cases[6].trace);
  EXPECT_EQ(cut.at, 11);  // the run's end, its last event
  EXPECT_EQ(verdictText(cut), "cut short at 11.0 s");
  const SessionSummary found = summaryFromTrace(cases[0].trace);
  // A moment counts from the start of the recording, askedAt and foundAt from the game's start at
  // 10.5. Found at 12 gives 1.5, and the second place, asked at 13, gives 2.5. The second blink at
  // 12.2 does not move foundAt.
  EXPECT_EQ(found.games[0].places[0].moment, 10.5);
  EXPECT_EQ(found.games[0].places[0].foundAt, 1.5);
  EXPECT_EQ(found.games[0].places[1].askedAt, 2.5);
  EXPECT_EQ(found.games[0].places[1].moment, 13);
}

TEST(TraceReading, AFileThatDidNotPlayShowsNoGamesWhateverItsEvents) {
  // With the verdict matches this poll would be told as a game, as in the cases above; the drift
  // verdict is what keeps it out.
  PlaybackTrace trace = played({event(Kind::searchPoll, 10, 5)});
  trace.verdict = Verdict::drifts;
  trace.at = 4.75;
  trace.why = "drift at 4.75 s (seam call 9): the picture differs";
  trace.end = TraceRunEnd::none;
  const SessionSummary s = summaryFromTrace(trace);
  EXPECT_EQ(s.verdict, Verdict::drifts);
  EXPECT_TRUE(s.games.empty());
  EXPECT_EQ(verdictText(s), "drifts at 4.8 s");
}

TEST(TraceReading, TheEnginesTracesOfRealGamesAreKeptSmallAndReadTheSame) {
  for (const char* name : {"page-found.zrec", "page-midnight.zrec", "window-assists.zrec"}) {
    SCOPED_TRACE(name);
    const InputFile file =
        readInputFile(std::string(ZEDIVIDUD_SOURCE_DIR) + "/tests/replay/recordings/" + name, 1 << 24);
    ASSERT_EQ(file.error, "");
    const PlaybackTrace trace = playbackTrace(name, file.bytes, {});
    ASSERT_EQ(trace.verdict, Verdict::matches) << trace.why;
    ASSERT_FALSE(trace.events.empty());
    EXPECT_EQ(trace.events.back().kind, Kind::runEnded);
    // A poll that shows nothing new is left out: no two polls in a row are alike, but
    // for the poll at the clock's next reading after a place is named.
    for (std::size_t i = 1; i < trace.events.size(); ++i) {
      // The earlier event is copied and given the later one's moment, so that == compares
      // everything but the time.
      TraceEvent before = trace.events[i - 1];
      before.at = trace.events[i].at;
      // If the event two back has another target, the one just before is the first for its place,
      // and its twin is allowed. At i = 1 there is no event two back. With polls 0, 1 and 2 on one
      // target, 0 and 1 may be alike but 1 and 2 may not.
      const bool named = i < 2 || trace.events[i - 2].target != before.target;
      EXPECT_FALSE(before.kind == Kind::searchPoll && before == trace.events[i] && !named) << i;
    }
    const TraceRead read = readTrace(traceText(trace));
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.trace, trace);
    // A summary made straight from the recording's bytes must equal the one made by way of the
    // trace.
    EXPECT_EQ(summaryJson(summarizeRecording(name, file.bytes, {})), summaryJson(summaryFromTrace(trace)));
  }
}

// A game's first place is named with the clock of a screen before the menus; it is asked,
// and the pupil's time runs, from the game clock's first tick (its tone), not from then.
TEST(TraceReading, AGamesTimeRunsFromItsClocksFirstTick) {
  constexpr int tick = 100, blink = 300;  // the tone of each game second, and of a place found
  for (const char* name : {"page-midnight.zrec", "window-midnight.zrec", "window-found.zrec", "page-found.zrec"}) {
    SCOPED_TRACE(name);
    const InputFile file =
        readInputFile(std::string(ZEDIVIDUD_SOURCE_DIR) + "/tests/replay/recordings/" + name, 1 << 24);
    const PlaybackTrace trace = playbackTrace(name, file.bytes, {});
    // Here -1 stands for not seen yet; each moment is set once, at its first match.
    double named = -1, firstTick = -1, foundBlink = -1;
    for (const TraceEvent& e : trace.events) {
      if (e.kind == Kind::searchPoll && named < 0) named = e.at;
      // Tones before the first poll are passed over, so that a sound from the menus is not taken
      // for a tick of the game clock.
      if (e.kind != Kind::tone || named < 0) continue;
      if (e.frequency == tick && firstTick < 0) firstTick = e.at;
      // The frequency alone is not enough, since help blinks with the same tone.
      if (e.frequency == blink && e.found == 1 && foundBlink < 0) foundBlink = e.at;
    }
    // A moment still at -1 would make the differences below meaningless, so the test stops here.
    ASSERT_GE(firstTick, 0);
    ASSERT_GE(foundBlink, 0);
    EXPECT_GT(firstTick - named, 1.0);  // the menus took their time, which is not the pupil's
    const SessionSummary s = summaryFromTrace(trace);
    ASSERT_FALSE(s.games.empty());
    const PlaceAsked& first = s.games[0].places.at(0);
    EXPECT_EQ(first.moment, firstTick);
    EXPECT_EQ(first.askedAt, 0);
    ASSERT_TRUE(first.foundAt);
    // The difference is worked out anew here, so a few units in the last place are allowed.
    EXPECT_DOUBLE_EQ(*first.foundAt, foundBlink - firstTick);
  }
}

}  // namespace
}  // namespace zed
