// Recordings: a session recorded through the seam plays back to the same pictures, a
// changed one is caught as drift, and bytes that are no recording get one clear reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/recording/playback_host.h"
#include "hosts/common/recording/recording_format.h"
#include "hosts/common/recording/recording_host.h"
#include "hosts/headless/headless_host.h"
#include "machine/errors.h"
#include "machine/pc_clock.h"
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

// The recording with its entries changed: written out again and read back.
Recording withEntries(const Recording& recording, const std::vector<RecordingEntry>& entries) {
  std::string bytes = recordingHeaderText(recording.header);
  RecordingEncoder encoder(recording.header.startTick);
  for (const RecordingEntry& entry : entries) encoder.append(entry, bytes);
  RecordingRead read = readRecording(bytes);
  EXPECT_TRUE(read.recording) << read.error;
  return read.recording ? *read.recording : Recording{};
}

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

// The end entry's last bytes are its checksums: a file cut among them was cut short
// (it plays to its last whole entry), and is no drift.
TEST(Recording, ACutInsideTheEndIsCutShortNotDrift) {
  const Recorded recorded = recordSession({});
  for (std::size_t cut = 1; cut <= 12; ++cut) {
    const RecordingRead read = readRecording(std::string_view(recorded.bytes).substr(0, recorded.bytes.size() - cut));
    ASSERT_TRUE(read.recording) << cut << ": " << read.error;
    EXPECT_TRUE(read.recording->cutShort) << cut;
    const Played played = play(*read.recording);
    EXPECT_EQ(played.problem, "") << cut;
  }
}

// A copy of the recording taken at any moment of the session (as the page's
// recording() is) plays to the picture and the state of that moment.
TEST(Recording, ACopyTakenMidSessionPlaysToThatMoment) {
  HeadlessOptions options;
  options.stopAt = 20;
  auto host = std::make_unique<HeadlessHost>(options);
  std::string bytes;
  RecordingHost recorder(*host, options.display, [&](std::string_view more) { bytes += more; });
  auto screen = std::make_unique<Screen>(recorder);
  auto program = std::make_unique<Program>(*screen);
  recorder.setStateChecksum([&] { return stateChecksum(*program); });
  host->typeKey(1, "1");
  host->typeKey(2, "3");
  for (int i = 0; i < 12; ++i) host->typeKey(4 + i * 0.1, i < 8 ? keyRight : keyUp);
  struct Taken {
    double at;
    std::string bytes;
    std::vector<std::uint8_t> pixels;
    std::string state;
  };
  std::vector<Taken> taken;
  // Actions run inside a seam call, as the page's JavaScript runs inside a wait.
  for (double at = 2.5; at < 19; at += 0.37) {
    host->at(at, [&, at] {
      taken.push_back({at, bytes + recorder.midSessionMark(), screen->display().pixels, programStateText(*program)});
    });
  }
  try {
    runProgram(*program);
  } catch (const RunStopped&) {
  }
  ASSERT_GE(taken.size(), 40u);
  for (const Taken& copy : taken) {
    const RecordingRead read = readRecording(copy.bytes);
    ASSERT_TRUE(read.recording) << copy.at << ": " << read.error;
    EXPECT_TRUE(read.recording->takenMidSession) << copy.at;
    const Played played = play(*read.recording);
    EXPECT_EQ(played.problem, "") << copy.at;
    EXPECT_TRUE(played.cutShort) << copy.at;
    EXPECT_TRUE(played.finalPixels == copy.pixels) << "the picture at " << copy.at;
    EXPECT_EQ(played.finalState, copy.state) << copy.at;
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
    std::vector<RecordingEntry> entries = recordingEntries(*read.recording);
    for (RecordingEntry& entry : entries) {
      if (entry.kind != c.kind) continue;
      if (c.kind == EntryKind::key) entry.key = entry.key == "3" ? "1" : "3";  // level 1 instead of 3
      else entry.picture ^= 1;
      break;
    }
    const Recording changed = withEntries(*read.recording, entries);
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

// The bytes of an unsigned LEB128 number, and of a zigzag one.
std::string varint(std::uint64_t value) {
  std::string bytes;
  for (; value >= 0x80; value >>= 7) bytes += static_cast<char>((value & 0x7f) | 0x80);
  return bytes + static_cast<char>(value);
}
std::string zigzag(std::int64_t value) {
  return varint((static_cast<std::uint64_t>(value) << 1) ^ (value < 0 ? ~std::uint64_t{0} : 0));
}
// The head of an entry `gap` calls after the one before.
std::string head(std::uint64_t gap, EntryKind kind) { return varint(gap << 3 | static_cast<std::uint64_t>(kind)); }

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
      {"no format", header("x"), "bad format version \" x\""},
      {"format 0", header("0"), "bad format version"},
      {"a bad map field", header("1", "builtin"), "bad map field \"builtin\""},
      {"an unknown display", header("1", "builtin 0", "vga\x01"), "unknown display \"vga\\x01\""},
      // A later format may change any field: its refusal names the versions first.
      {"a later format with a new display", header("3", "builtin 00000000", "vga"),
       "made by zedividud 0.9.0 in recording format 3; this zedividud"},
      {"a later format with a new map field", header("3", "builtin"),
       "made by zedividud 0.9.0 in recording format 3"},
      {"a later format with no end of header", "ZEDIVIDUD RECORDING 4\nprogram 2.0\n" + std::string(5000, 'x'),
       "made by zedividud 2.0 in recording format 4"},
      {"lines ended in CR LF", "ZEDIVIDUD RECORDING 1\r\nprogram 1.0.0\r\ndisplay cga\r\nstart 5\r\n\r\n",
       "its lines end in CR LF, not LF: the file was changed as text"},
      {"an assist in format 1", "ZEDIVIDUD RECORDING 1\nprogram 1\ndisplay cga\nstart 1\nassist time 300\n\n",
       "an assist line in a recording of format 1"},
      {"an empty assist", "ZEDIVIDUD RECORDING 2\nprogram 1\ndisplay cga\nstart 1\nassist\n\n",
       "an assist line that names no assist"},
      {"no display", "ZEDIVIDUD RECORDING 1\nprogram 1\nmap builtin 0\nstart 1\n\n",
       "does not name the display card"},
      {"no start", "ZEDIVIDUD RECORDING 1\nprogram 1\ndisplay cga\n\n", "does not give the clock at the start"},
      {"a start past the day", "ZEDIVIDUD RECORDING 1\nprogram 1\ndisplay cga\nstart 1573040\n\n", "bad start tick"},
      {"a header without end", "ZEDIVIDUD RECORDING 1\n" + std::string(5000, 'x'), "does not end within 4096 bytes"},
      {"an unknown entry", ok + "\x0e", "damaged at byte"},
      {"an entry at call 0", ok + "\x00"s, "before the first seam call"},
      {"a number too long", ok + std::string(11, '\xff') + "\x01", "a number too long"},
      {"a clock before midnight", ok + "\x09\x9f\x1f", "a clock reading outside the day"},
      // Changes near the ends of 64 bits, and one that a 32-bit sum would bring into the day.
      {"a tick change of 2^63 - 1", ok + head(1, EntryKind::tick) + zigzag(INT64_MAX),
       "a clock reading outside the day"},
      {"a tick change of -2^63", ok + head(1, EntryKind::tick) + zigzag(INT64_MIN),
       "a clock reading outside the day"},
      {"a tick change of 2^32 - 995", ok + head(1, EntryKind::tick) + zigzag((std::int64_t{1} << 32) - 995),
       "a clock reading outside the day"},
      {"an elapsed change of 2^63 - 1", ok + head(1, EntryKind::elapsed) + zigzag(INT64_MAX),
       "an elapsed time beyond any run"},
      {"an elapsed change below 0", ok + head(1, EntryKind::elapsed) + zigzag(-1),
       "an elapsed time before the start"},
      {"an elapsed change of -2^63", ok + head(1, EntryKind::elapsed) + zigzag(INT64_MIN),
       "an elapsed time before the start"},
      {"a tenth byte past 64 bits", ok + std::string(9, '\xff') + "\x02", "a number too long"},
      {"a key of 2^64 - 1 bytes", ok + head(1, EntryKind::key) + varint(UINT64_MAX),
       "a key of 18446744073709551615 bytes"},
      {"a status of 2^63 - 1", ok + head(1, EntryKind::end) + "\x00"s + zigzag(INT64_MAX) + std::string(8, '\0'),
       "an exit status out of range"},
      // A gap no session makes: it would keep the player busy for minutes.
      {"a gap of 2^36 calls", ok + head(std::uint64_t{1} << 36, EntryKind::nextTick),
       "a gap of 68719476736 seam calls"},
      {"a gap one past the longest", ok + head(longestGap + 1, EntryKind::nextTick), "more than any session makes"},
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
  const std::vector<RecordingEntry> entries = recordingEntries(*read.recording);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].tick, 1001);
  const std::string withNote =
      "ZEDIVIDUD RECORDING 1\nprogram 1.0.0\nnote a pupil's game\ndisplay hercules\n"
      "map builtin 00000000\nstart 5\n\n";
  const RecordingRead noted = readRecording(withNote);
  ASSERT_TRUE(noted.recording) << noted.error;
  EXPECT_EQ(noted.recording->header.display, DisplayCard::hercules);
  EXPECT_TRUE(noted.recording->cutShort);  // no end entry
}

// The longest gap a session makes plays; the entries are kept as compact as the file.
TEST(ReadRecording, TheLongestGapPlaysAndEntriesStayCompact) {
  const RecordingRead longest = readRecording(header() + head(longestGap, EntryKind::nextTick));
  ASSERT_TRUE(longest.recording) << longest.error;
  EXPECT_EQ(recordingEntries(*longest.recording).at(0).call, longestGap);
  // A clock reading one tick on at every call: an entry of one byte each.
  const std::size_t count = 1 << 20;
  const RecordingRead many = readRecording(header() + std::string(count, '\x08'));
  ASSERT_TRUE(many.recording) << many.error;
  EXPECT_EQ(many.recording->body.size(), count);
  EXPECT_EQ(many.recording->lastTick, (1000 + static_cast<std::int64_t>(count)) % biosTicksPerDay);
}

// A pack's region name goes into the header in UTF-8; one that version 1.0.0 wrote in
// the game's own bytes reads as the same name.
TEST(ReadRecording, ARegionNameIsUtf8) {
  HeadlessHost host;
  std::string bytes;
  RecordingHost recorder(host, DisplayCard::cga, [&](std::string_view more) { bytes += more; },
                         {"Belgi\xc3\xab", "fnv1a64:00000000000000ab"});
  EXPECT_NE(bytes.find("\nmap Belgi\xc3\xab fnv1a64:00000000000000ab\n"), std::string::npos) << bytes;
  for (const std::string_view name : {"Belgi\xc3\xab", "Belgi\x89"}) {
    const RecordingRead read = readRecording(header("1", std::string(name) + " fnv1a64:00000000000000ab"));
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_EQ(read.recording->header.map, "Belgi\xc3\xab");
  }
}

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

}  // namespace
}  // namespace zed
