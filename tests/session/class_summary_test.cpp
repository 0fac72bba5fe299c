// Real games, and files made from them (edited, cut, renamed, made on a map pack), each
// summarised from its playback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/recording/recording_format.h"
#include "hosts/common/recording/recording_host.h"
#include "hosts/headless/headless_host.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "replay/autoplay.h"
#include "session/class_summary.h"
#include "session/input_file.h"
#include "session/map_load.h"
#include "session/playback.h"
#include "session/summary_csv.h"
#include "session/trace_playback.h"
#include "shell/startup.h"

namespace zed {
namespace {

std::string sourceFile(const std::string& path) {
  const InputFile file = readInputFile(std::string(ZEDIVIDUD_SOURCE_DIR) + "/" + path, 1 << 24);
  EXPECT_EQ(file.error, "");
  return file.bytes;
}

std::string committed(const std::string& name) { return sourceFile("tests/replay/recordings/" + name); }

MapPack gelderland() {
  PackResult read = parseMapPack(sourceFile("data/packs/gelderland.zmap"));
  EXPECT_TRUE(read.pack) << read.error.message;
  return std::move(*read.pack);
}

// A session played on the headless host with a map pack, recorded: level 1, the cross
// steered to the first place, help on the second, then ESC and choice 9.
std::string recordOnPack(const MapPack& pack) {
  auto host = std::make_unique<HeadlessHost>();
  std::string bytes;
  // The recorder sits between the program and the headless host: the screen is built on the
  // recorder, not on the host, and each piece of the recording is appended to `bytes`, which the
  // callback holds by reference.
  RecordingHost recorder(
      *host, DisplayCard::cga, [&](std::string_view more) { bytes += more; }, recordedMap(&pack), {},
      "player Bram\nclass 7b\n");
  auto screen = std::make_unique<Screen>(recorder);
  auto program = std::make_unique<Program>(*screen);
  program->pack = &pack;
  recorder.setStateChecksum([&] { return textChecksum(programStateText(*program)); });
  host->typeKey(1, "1");
  host->typeKey(2, "1");
  std::optional<double> lastArrow;
  int placesSeen = 0;
  // Differs from the first target's index, so the first poll already counts a place.
  std::int16_t lastTarget = -1;
  // Plays in place of a user while the program searches. A changed target index means a new place:
  // during the first the hook steers, and on reaching the second it queues F1, ESC and "9" for 1,
  // 5 and 7 seconds later. Those times are taken from the host's clock at that poll, because the
  // length of the first search is not known beforehand.
  program->hooks.searchPoll = [&](const Program& p) {
    if (p.game.targetIndex != lastTarget) {
      lastTarget = p.game.targetIndex;
      if (++placesSeen == 2) {
        host->typeKey(host->now() + 1, keyF1);
        host->typeKey(host->now() + 5, keyEscape);
        host->typeKey(host->now() + 7, "9");
      }
    }
    // Steers only to the first place, and only when no key is waiting; otherwise polls that come
    // faster than the program reads keys would pile up arrows worked out from an old cursor
    // position.
    if (placesSeen != 1 || p.screen.keysWaiting() != 0) return;
    const double now = host->now();
    // The time since the last arrow is nullopt until one has been typed. An empty answer means no
    // key at this poll, and lastArrow then stays as it was.
    const KeyCode key = replay::autoplayArrow(p.game.cursor, p.game.target, p.game.lastKey,
                                              lastArrow ? std::optional<double>(now - *lastArrow) : std::nullopt);
    if (key.empty()) return;
    host->typeKey(now, key);
    lastArrow = now;
  };
  // The argument is evaluated first, so the whole game runs here, and finish() then gets its
  // result. `bytes` is complete only after this line.
  recorder.finish(RunEnd::program, runProgram(*program));
  return bytes;
}

std::size_t bodyStart(const std::string& bytes) { return bytes.find("\n\n") + 2; }

// The header with `lines` added before its empty line.
std::string withHeaderLines(const std::string& bytes, const std::string& lines) {
  // `end` is the newline of the empty line itself. With "a\n\nB" the body starts at 3 and `end` is
  // 2, so "x\n" goes in after "a\n" and gives "a\nx\n\nB". The added lines must therefore end in a
  // newline.
  const std::size_t end = bodyStart(bytes) - 1;
  return bytes.substr(0, end) + lines + bytes.substr(end);
}

TEST(ClassSummary, RealGamesFromTheWindowAndThePage) {
  // What each committed game shows, as its tests/replay/recordings/README.md tells it.
  struct Case {
    const char* file;
    int level, score;
    GameEnd end;
    std::vector<std::pair<std::string, PlaceOutcome>> places;
    std::vector<int> help;
    const char* assists = "";  // as the header names them
  };
  // The scores fit a find worth its level, halved by the one help: at level 3, 3 / 2 = 1.5 is kept
  // as 2, at level 2 it is 1, and at level 1, 0.5 is kept as 0. The midnight games took no help
  // and keep their full 1.
  const Case cases[] = {
      {"page-found.zrec",
       2,
       1,
       GameEnd::escape,
       {{"Gorinchem", PlaceOutcome::found}, {"Leiderdorp", PlaceOutcome::stopped}},
       {0, 1}},
      {"page-midnight.zrec",
       1,
       1,
       GameEnd::timeUp,
       {{"Eindhoven", PlaceOutcome::found}, {"Leeuwarden", PlaceOutcome::missed}},
       {0, 0}},
      {"window-found.zrec",
       3,
       2,
       GameEnd::escape,
       {{"Enschede", PlaceOutcome::found}, {"Hendrik Ido Ambacht", PlaceOutcome::stopped}},
       {0, 1}},
      {"window-midnight.zrec",
       1,
       1,
       GameEnd::timeUp,
       {{"Apeldoorn", PlaceOutcome::found}, {"Capelle a/d IJssel", PlaceOutcome::missed}},
       {0, 0}},
      {"window-midnight-waits.zrec",
       1,
       1,
       GameEnd::timeUp,
       {{"Nijmegen", PlaceOutcome::found}, {"Roosendaal", PlaceOutcome::missed}},
       {0, 0}},
      {"window-assists.zrec",
       2,
       1,
       GameEnd::escape,
       {{"Veldhoven", PlaceOutcome::found}, {"Uithoorn", PlaceOutcome::stopped}},
       {0, 1},
       "time 300; steps tap; keys w,a,s,d,h,q"},
      {"page-assists.zrec",
       1,
       0,
       GameEnd::escape,
       {{"Zwolle", PlaceOutcome::found}, {"Schiedam", PlaceOutcome::stopped}},
       {0, 1},
       "time off; steps tap; keys w,a,s,d,h,q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A folder is put before the name to show that the summary keeps only the file's own name.
    const SessionSummary s = summarizeRecording(std::string("some/folder/") + c.file, committed(c.file), {});
    EXPECT_EQ(s.verdict, Verdict::matches) << s.why;
    EXPECT_EQ(s.file, c.file);
    EXPECT_EQ(s.map, "builtin");
    EXPECT_EQ(s.outline.size(), 321u);  // the built-in outline's segments, as loaded
    EXPECT_EQ(s.player, "");            // made without a name
    EXPECT_EQ(s.assists, c.assists);
    ASSERT_EQ(s.games.size(), 1u);
    const GameSummary& game = s.games[0];
    EXPECT_EQ(game.level, c.level);
    EXPECT_EQ(game.score, c.score);
    EXPECT_EQ(game.end, c.end);
    ASSERT_EQ(game.places.size(), c.places.size());
    for (std::size_t i = 0; i < c.places.size(); ++i) {
      const PlaceAsked& place = game.places[i];
      EXPECT_EQ(place.name, c.places[i].first);
      EXPECT_EQ(place.outcome, c.places[i].second);
      EXPECT_EQ(place.help, c.help[i]);
      EXPECT_EQ(place.foundAt.has_value(), place.outcome == PlaceOutcome::found);
      if (place.foundAt) {
        EXPECT_GT(*place.foundAt, place.askedAt);
      }
      if (i > 0) {
        // foundAt can be dereferenced because in these cases the place before the last is a found
        // one.
        EXPECT_GE(place.askedAt, *game.places[i - 1].foundAt);
      }
    }
    // askedAt counts from the game's first place, whereas `moment`, used in the next test, also
    // counts the menus before the game.
    EXPECT_EQ(game.places[0].askedAt, 0);
  }
}

// A player that seeks to a second before a place's moment comes to the picture before
// it, and the place is asked at its moment: the moments count as the player's seek does.
TEST(ClassSummary, APlayerSeekingToAPlacesMomentShowsItAsked) {
  // Thrown from the pace callback to leave run() as soon as the place has been checked.
  struct Reached {};
  for (const char* file : {"page-found.zrec", "window-midnight.zrec", "window-assists.zrec"}) {
    SCOPED_TRACE(file);
    const std::string bytes = committed(file);
    const SessionSummary s = summarizeRecording(file, bytes, {});
    ASSERT_EQ(s.games.size(), 1u);
    // The menus before the game take seconds, and its first place is asked after them.
    EXPECT_GT(s.games[0].places[0].moment, 2);
    const RecordingLoad load = recordingFrom(bytes, nullptr);
    ASSERT_TRUE(load.recording) << load.error;
    for (const PlaceAsked& place : s.games[0].places) {
      SCOPED_TRACE(place.name);
      HeadlessHost presenter;
      auto playback = std::make_unique<PlaybackSession>(*load.recording, nullptr, &presenter);
      PlaybackHost& player = playback->host();
      const Program& program = playback->program();
      player.skipTo(place.moment - 1);
      std::optional<double> firstShown;
      player.onPace([&] {
        if (!firstShown) firstShown = player.moment();
        // Asked during the clock tick of its moment: not before it, and on after it.
        if (player.moment() < place.moment) {
          EXPECT_FALSE(program.shown == Shown::game && program.game.targetIndex == place.index) << player.moment();
        }
        // The tick of the moment itself is left open, since the place is asked somewhere within
        // it; only later ticks must show it.
        if (player.moment() <= place.moment) return;
        EXPECT_EQ(program.game.targetIndex, place.index);
        EXPECT_EQ(program.shown, Shown::game);
        throw Reached{};
      });
      // Reached is thrown only after the checks past the moment, so a playback that ends earlier
      // fails here instead of passing unchecked.
      EXPECT_THROW(playback->run(), Reached);
      ASSERT_TRUE(firstShown);
      // The seek may land early but not past the moment, or the picture before the place would be
      // skipped.
      EXPECT_LE(*firstShown, place.moment);
    }
  }
}

TEST(ClassSummary, ANameAddedToTheHeaderOnlyDescribes) {
  // The values are tidied: runs of spaces and tabs become one space, and blanks and the CR at the
  // end go. Of two player lines the first counts. The verdict stays `matches`, so the added lines
  // do not disturb the playback.
  const std::string named =
      withHeaderLines(committed("page-found.zrec"), "player  Anna  de\tVries \nclass 7b\r\nplayer Someone else\n");
  const SessionSummary s = summarizeRecording("anna.zrec", named, {});
  EXPECT_EQ(s.verdict, Verdict::matches) << s.why;
  EXPECT_EQ(s.player, "Anna de Vries");
  EXPECT_EQ(s.className, "7b");
  ASSERT_EQ(s.games.size(), 1u);
  EXPECT_EQ(s.games[0].score, 1);
}

TEST(ClassSummary, EditedCutAndBadFilesAreMarkedAndShowNoGames) {
  const std::string game = committed("page-midnight.zrec");
  const std::size_t body = bodyStart(game);
  // A key changed: the first key of one byte, "1" (play), becomes "2" (the instructions).
  std::string edited = game;
  // The literal is split because a hex escape takes every hex digit after it: "\x011" would be one
  // byte, not a 1 followed by the character '1'. The search starts at the body so that no header
  // text can match.
  const std::size_t key = edited.find(
      "\x01"
      "1",
      body);
  ASSERT_NE(key, std::string::npos);
  edited[key + 1] = '2';
  std::string later = game;
  later.replace(later.find("RECORDING 1"), 11, "RECORDING 9");

  struct Case {
    const char* what;
    std::string bytes;
    Verdict verdict;
    bool games;
  };
  // Half of the body still plays up to the cut, so its game is kept; a drifting playback shows
  // none. Cutting 10 bytes before the body removes the empty line, so the header never ends and
  // the file counts as damaged, not as cut short.
  const Case cases[] = {
      {"edited", edited, Verdict::drifts, false},
      {"cut in the game", game.substr(0, body + (game.size() - body) / 2), Verdict::cutShort, true},
      {"cut in the header", game.substr(0, body - 10), Verdict::damaged, false},
      {"a later format", later, Verdict::laterVersion, false},
      {"no recording", "PK\3\4 a zip file", Verdict::damaged, false},
      {"empty", "", Verdict::damaged, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SessionSummary s = summarizeRecording("x.zrec", c.bytes, {});
    EXPECT_EQ(s.verdict, c.verdict) << s.why;
    EXPECT_EQ(!s.games.empty(), c.games);
    EXPECT_NE(s.why, "");
  }

  const SessionSummary cut = summarizeRecording("x.zrec", cases[1].bytes, {});
  ASSERT_EQ(cut.games.size(), 1u);
  EXPECT_EQ(cut.games[0].end, GameEnd::cutShort);
  EXPECT_EQ(cut.games[0].places.back().outcome, PlaceOutcome::cut);
  EXPECT_GT(cut.at, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(verdictText(cut).rfind("cut short at ", 0), 0u);
  const SessionSummary drifted = summarizeRecording("x.zrec", edited, {});
  EXPECT_EQ(verdictText(drifted).rfind("drifts at ", 0), 0u);
}

// A page's recording handed in at the title screen, its program still running: no end.
TEST(ClassSummary, ARecordingTakenBetweenGamesMatches) {
  HeadlessOptions options;
  // The host ends the run at 12 seconds by throwing RunStopped, well after the ESC at 6 has
  // stopped the game. finish() is not called, so the recorder is given no end, and the recording
  // must still match.
  options.stopAt = 12;
  auto host = std::make_unique<HeadlessHost>(options);
  std::string bytes;
  RecordingHost recorder(*host, DisplayCard::cga, [&](std::string_view more) { bytes += more; });
  auto screen = std::make_unique<Screen>(recorder);
  auto program = std::make_unique<Program>(*screen);
  recorder.setStateChecksum([&] { return textChecksum(programStateText(*program)); });
  host->typeKey(1, "1");
  host->typeKey(2, "4");
  host->typeKey(6, keyEscape);
  EXPECT_THROW(runProgram(*program), RunStopped);

  const SessionSummary s = summarizeRecording("taken.zrec", bytes, {});
  EXPECT_EQ(s.verdict, Verdict::matches) << s.why;
  ASSERT_EQ(s.games.size(), 1u);
  EXPECT_EQ(s.games[0].level, 4);
  EXPECT_EQ(s.games[0].end, GameEnd::escape);
  ASSERT_EQ(s.games[0].places.size(), 1u);
  EXPECT_EQ(s.games[0].places[0].outcome, PlaceOutcome::stopped);
}

TEST(ClassSummary, APackRecordingPlaysOnlyWithItsPack) {
  const MapPack pack = gelderland();
  const std::string bytes = recordOnPack(pack);
  // Without the pack the recording is not tried on the built-in map instead: it gets its own
  // verdict and lists no game.
  const SessionSummary without = summarizeRecording("g.zrec", bytes, {});
  EXPECT_EQ(without.verdict, Verdict::otherMap);
  EXPECT_TRUE(without.games.empty());

  const MapPack packs[] = {pack};
  const SessionSummary with = summarizeRecording("g.zrec", bytes, packs);
  ASSERT_EQ(with.verdict, Verdict::matches) << with.why;
  EXPECT_EQ(with.map, "Gelderland");
  EXPECT_EQ(with.player, "Bram");  // the window's --player, through the recording host
  EXPECT_EQ(with.className, "7b");
  ASSERT_EQ(with.games.size(), 1u);
  const GameSummary& game = with.games[0];
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.score, 0);  // one found at level 1, then halved by help: round(0.5) = 0
  EXPECT_EQ(game.end, GameEnd::escape);
  ASSERT_EQ(game.places.size(), 2u);
  EXPECT_EQ(game.places[0].outcome, PlaceOutcome::found);
  EXPECT_EQ(game.places[1].outcome, PlaceOutcome::stopped);
  // This is the F1 that the hook in recordOnPack typed one second into the second place.
  EXPECT_EQ(game.places[1].help, 1);

  // The built-in recording is refused on the pack's map... but only packs named by
  // checksum are taken: a built-in recording plays with packs given.
  const SessionSummary builtin = summarizeRecording("b.zrec", committed("window-found.zrec"), packs);
  EXPECT_EQ(builtin.verdict, Verdict::matches);
}

}  // namespace
}  // namespace zed
