// Recordings: a session recorded through the seam plays back to the same pictures, a
// changed one is caught as drift, and bytes that are no recording get one clear reason.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/playback_host.h"
#include "hosts/common/recording_format.h"
#include "hosts/common/recording_host.h"
#include "hosts/headless/headless_host.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "shell/startup.h"

namespace zed {
namespace {

using namespace std::string_literals;

std::uint32_t stateChecksum(const Program& program) { return textChecksum(programStateText(program)); }

struct Recorded {
  std::string bytes;
  std::vector<std::uint8_t> finalPixels;
  std::string finalState;
};

// A session on the headless host, recorded: the title, level 3, steering, F1, ESC, and
// choice 9 to end (or stopped at `stopAt` when given).
Recorded recordSession(HeadlessOptions options, bool endByItself = true) {
  auto host = std::make_unique<HeadlessHost>(options);
  Recorded recorded;
  RecordingHost recorder(*host, options.display, [&](std::string_view bytes) { recorded.bytes += bytes; });
  auto screen = std::make_unique<Screen>(recorder);
  auto program = std::make_unique<Program>(*screen);
  recorder.setStateChecksum([&] { return stateChecksum(*program); });
  host->typeKey(1, "1");
  host->typeKey(2, "3");
  for (int i = 0; i < 12; ++i) host->typeKey(4 + i * 0.1, i < 8 ? keyRight : keyUp);
  host->typeKey(7, keyF1);
  host->typeKey(12, keyEscape);
  if (endByItself) host->typeKey(14, "9");
  try {
    recorder.finish(RunEnd::program, runProgram(*program));
  } catch (const RunStopped&) {
  }
  recorded.finalPixels = screen->display().pixels;
  recorded.finalState = programStateText(*program);
  return recorded;
}

struct Played {
  std::string problem;  // drift, or what checkEnd said
  bool cutShort = false;
  std::size_t checksums = 0;
  std::vector<std::uint8_t> finalPixels;
  std::string finalState;
};

Played play(const Recording& recording) {
  PlaybackHost host(recording);
  auto screen = std::make_unique<Screen>(host);
  auto program = std::make_unique<Program>(*screen);
  host.setStateChecksum([&] { return stateChecksum(*program); });
  Played played;
  try {
    played.problem = host.checkEnd(RunEnd::program, runProgram(*program));
  } catch (const PlaybackDrift& drift) {
    played.problem = drift.message;
  } catch (const PlaybackStopped& stopped) {
    played.cutShort = stopped.cutShort;
  }
  played.checksums = host.checksumsMatched();
  played.finalPixels = screen->display().pixels;
  played.finalState = programStateText(*program);
  return played;
}

std::size_t bodyStart(const std::string& bytes) { return bytes.find("\n\n") + 2; }

TEST(Recording, PlaysBackToTheSamePicturesOnBothCards) {
  for (const DisplayCard card : {DisplayCard::cga, DisplayCard::hercules}) {
    HeadlessOptions options;
    options.display = card;
    options.startTimeOfDay = 10 * 3600 + 0.3;
    const Recorded recorded = recordSession(options);
    const RecordingRead read = readRecording(recorded.bytes);
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_FALSE(read.recording->cutShort);
    const Played played = play(*read.recording);
    EXPECT_EQ(played.problem, "");
    EXPECT_GE(played.checksums, 12u);  // one a clock second, and the end
    EXPECT_EQ(played.finalPixels, recorded.finalPixels);
    EXPECT_EQ(played.finalState, recorded.finalState);
  }
}

TEST(Recording, AcrossMidnightAndAStopThatLeavesNoEnd) {
  HeadlessOptions options;
  options.startTimeOfDay = 86400 - 6.5;
  options.stopAt = 10;
  const Recorded recorded = recordSession(options, false);
  const RecordingRead read = readRecording(recorded.bytes);
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_TRUE(read.recording->cutShort);  // stopped runs leave no end entry
  const Played played = play(*read.recording);
  EXPECT_EQ(played.problem, "");
  EXPECT_TRUE(played.cutShort);
  EXPECT_GE(played.checksums, 8u);
}

TEST(Recording, EveryCutPlaysUpToItsLastWholeEntry) {
  HeadlessOptions options;
  options.stopAt = 6;
  const Recorded recorded = recordSession(options, false);
  for (std::size_t size = bodyStart(recorded.bytes); size < recorded.bytes.size(); size += 3) {
    const RecordingRead read = readRecording(std::string_view(recorded.bytes).substr(0, size));
    ASSERT_TRUE(read.recording) << size << ": " << read.error;
    ASSERT_TRUE(read.recording->cutShort);
    const Played played = play(*read.recording);
    ASSERT_EQ(played.problem, "") << size;
  }
}

TEST(Recording, AChangedKeyOrChecksumIsDrift) {
  const Recorded recorded = recordSession({});
  const RecordingRead read = readRecording(recorded.bytes);
  ASSERT_TRUE(read.recording);
  struct Case {
    const char* what;
    EntryKind kind;
    std::string expected;
  };
  const Case cases[] = {
      {"a checksum", EntryKind::checksum, "the picture differs"},
      {"a key", EntryKind::key, ""},  // whatever parts first
      {"the end", EntryKind::end, "at the end differs"},
  };
  for (const Case& c : cases) {
    Recording changed = *read.recording;
    for (RecordingEntry& entry : changed.entries) {
      if (entry.kind != c.kind) continue;
      if (c.kind == EntryKind::key) entry.key = entry.key == "3" ? "1" : "3";  // level 1 instead of 3
      else entry.picture ^= 1;
      break;
    }
    const Played played = play(changed);
    EXPECT_NE(played.problem.find("drift at "), std::string::npos) << c.what << ": " << played.problem;
    EXPECT_NE(played.problem.find(c.expected), std::string::npos) << c.what << ": " << played.problem;
  }
}

TEST(Recording, ChangedBytesAreRefusedOrPlayedNeverCrash) {
  HeadlessOptions options;
  options.stopAt = 6;
  const Recorded recorded = recordSession(options, false);
  const std::size_t body = bodyStart(recorded.bytes);
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 200; ++round) {
    std::string bytes = recorded.bytes;
    for (int flips = 1 + round % 3; flips > 0; --flips) {
      const std::size_t at = body + next() % (bytes.size() - body);
      bytes[at] = static_cast<char>(next() >> 8);
    }
    const RecordingRead read = readRecording(bytes);
    if (!read.recording) {
      EXPECT_NE(read.error, "") << round;
      continue;
    }
    play(*read.recording);  // drift, a stop or the end: anything but a crash
  }
}

std::string header(std::string_view format = "1", std::string_view map = "builtin 00000000",
                   std::string_view display = "cga") {
  return "ZEDIVIDUD RECORDING " + std::string(format) + "\nprogram 0.9.0\ndisplay " + std::string(display) +
         "\nmap " + std::string(map) + "\nstart 1000\n\n";
}

TEST(ReadRecording, BadBytesGetOneClearReason) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;  // part of the message
  };
  const std::string ok = header();
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"another file", "P1\n640 200\n", "not a ZEDIVIDUD recording"},
      {"cut in the first line", "ZEDIVIDUD REC", "stops inside its first line"},
      {"cut in the header", "ZEDIVIDUD RECORDING 1\nprogram 1.0.0\n", "the header is cut short"},
      {"a later format", header("7"),
       "made by zedividud 0.9.0 in recording format 7; this zedividud " + std::string(programVersion()) +
           " plays formats 1 to " + std::to_string(recordingFormat)},
      {"no format", header("x"), "bad format version ' x'"},
      {"format 0", header("0"), "bad format version"},
      {"an assist in format 1", "ZEDIVIDUD RECORDING 1\nprogram 1\ndisplay cga\nstart 1\nassist time 300\n\n",
       "an assist line in a recording of format 1"},
      {"an empty assist", "ZEDIVIDUD RECORDING 2\nprogram 1\ndisplay cga\nstart 1\nassist\n\n",
       "an assist line that names no assist"},
      {"a bad map field", header("1", "builtin"), "bad map field 'builtin'"},
      {"an unknown display", header("1", "builtin 0", "vga\x01"), "unknown display 'vga?'"},
      {"no display", "ZEDIVIDUD RECORDING 1\nprogram 1\nmap builtin 0\nstart 1\n\n",
       "does not name the display card"},
      {"no start", "ZEDIVIDUD RECORDING 1\nprogram 1\ndisplay cga\n\n", "does not give the clock at the start"},
      {"a start past the day", "ZEDIVIDUD RECORDING 1\nprogram 1\ndisplay cga\nstart 1573040\n\n", "bad start tick"},
      {"a header without end", "ZEDIVIDUD RECORDING 1\n" + std::string(5000, 'x'), "does not end within 4096 bytes"},
      {"an unknown entry", ok + "\x0e", "damaged at byte"},
      {"an entry at call 0", ok + "\x00"s, "before the first seam call"},
      {"a number too long", ok + std::string(11, '\xff') + "\x01", "a number too long"},
      {"a clock before midnight", ok + "\x09\x9f\x1f", "a clock reading outside the day"},
      {"a key of no bytes", ok + "\x0b\x00"s, "a key of 0 bytes"},
      {"an end of unknown kind", ok + "\x0d\x07", "an end of unknown kind"},
      {"entries after the end", ok + "\x0d\x00\x00"s + std::string(8, '\0') + "\x08", "more entries after the end"},
  };
  for (const Case& c : cases) {
    const RecordingRead read = readRecording(c.bytes);
    EXPECT_FALSE(read.recording) << c.what;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.what;
  }
}

TEST(ReadRecording, OlderHeadersAndUnknownLinesPlay) {
  // Lines a later program of the same format adds for people change nothing.
  const RecordingRead read = readRecording(header() + "\x08");
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_EQ(read.recording->header.program, "0.9.0");
  EXPECT_EQ(read.recording->entries.size(), 1u);
  EXPECT_EQ(read.recording->entries[0].tick, 1001);
  const std::string withNote =
      "ZEDIVIDUD RECORDING 1\nprogram 1.0.0\nnote a pupil's game\ndisplay hercules\n"
      "map builtin 00000000\nstart 5\n\n";
  const RecordingRead noted = readRecording(withNote);
  ASSERT_TRUE(noted.recording) << noted.error;
  EXPECT_EQ(noted.recording->header.display, DisplayCard::hercules);
  EXPECT_TRUE(noted.recording->cutShort);  // no end entry
}

// A recording plays only on the map it was made on: the built-in map, or the pack with
// the same checksum.
// Assists change play: they need format 2, which a reader of format 1 refuses, and they
// come back as written. Without them the header is as it always was.
TEST(ReadRecording, AssistLinesNeedFormatTwoAndReadBack) {
  RecordingHeader plain;
  plain.program = "1.0.0";
  plain.startTick = 5;
  EXPECT_EQ(recordingHeaderText(plain),
            "ZEDIVIDUD RECORDING 1\nprogram 1.0.0\ndisplay cga\nmap builtin 00000000\nstart 5\n\n");
  RecordingHeader assisted = plain;
  assisted.assists = {"time off", "keys w,a,s,d"};
  const std::string text = recordingHeaderText(assisted);
  EXPECT_EQ(text,
            "ZEDIVIDUD RECORDING 2\nprogram 1.0.0\ndisplay cga\nmap builtin 00000000\nstart 5\n"
            "assist time off\nassist keys w,a,s,d\n\n");
  const RecordingRead read = readRecording(text);
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_EQ(read.recording->header.format, 2);
  EXPECT_EQ(read.recording->header.assists, assisted.assists);
  const RecordingRead unassisted = readRecording(recordingHeaderText(plain));
  ASSERT_TRUE(unassisted.recording) << unassisted.error;
  EXPECT_TRUE(unassisted.recording->header.assists.empty());
}

TEST(ReadRecording, PlaysOnlyOnTheMapItWasMadeOn) {
  struct Case {
    const char* map;      // the header's map field
    const char* loaded;   // the checksum of the map loaded for playback
    const char* refusal;  // "" when it plays
  };
  const Case cases[] = {
      {"builtin 00000000", "builtin", ""},
      {"Noord Holland fnv1a64:00000000000000ab", "fnv1a64:00000000000000ab", ""},
      {"builtin 00000000", "fnv1a64:00000000000000ab", "play it without --map"},
      {"Noord Holland fnv1a64:00000000000000ab", "builtin", "made on the map pack 'Noord Holland'"},
      {"Noord Holland fnv1a64:00000000000000ab", "fnv1a64:00000000000000cd", "play it with --map and that pack"},
  };
  for (const Case& c : cases) {
    const RecordingRead read = readRecording(header("1", c.map));
    ASSERT_TRUE(read.recording) << c.map << ": " << read.error;
    const std::string refusal = mapRefusal(read.recording->header, c.loaded);
    if (std::string_view(c.refusal).empty()) EXPECT_EQ(refusal, "") << c.map << " on " << c.loaded;
    else EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.map << " on " << c.loaded << ": " << refusal;
  }
}

}  // namespace
}  // namespace zed
