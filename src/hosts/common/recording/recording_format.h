#pragma once
// The recording of a session: a text header (the format, the program that made it, the
// display card, the map, the clock at start) and then, in a compact binary form, what
// the program read through the Host seam, each with its place in the sequence of seam
// calls, and checksums of the picture and the game state every clock second. See
// docs/recordings.md for the layout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/display_card.h"
#include "machine/framebuffer.h"
#include "machine/keycode.h"

namespace zed {

// The newest format; this program plays every format from 1 up to this one. It writes
// format 1, and assistFormat when an assist is in force, which format 1 cannot say.
inline constexpr int recordingFormat = 2;
inline constexpr int assistFormat = 2;
inline constexpr std::string_view recordingMagic = "ZEDIVIDUD RECORDING";
// The built-in map as a header names it (as every recording has); a map pack gives its
// region's name and the checksum of its file.
inline constexpr std::string_view recordedBuiltinMapName = "builtin";
inline constexpr std::string_view recordedBuiltinMapChecksum = "00000000";

// The version of this program, as a recording names it.
std::string_view programVersion();

struct RecordingHeader {
  int format = 1;
  std::string program;  // the version of the program that made the recording
  DisplayCard display = DisplayCard::cga;
  std::string map{recordedBuiltinMapName};  // UTF-8
  std::string mapChecksum{recordedBuiltinMapChecksum};
  std::int64_t startTick = 0;  // the clock's tick when the recording began
  // From format 2: "NAME VALUE" of each assist line ("assist time 300"), which changes
  // play; the program knows the names and refuses one it does not know.
  std::vector<std::string> assists;
  std::string described;  // descriptive lines ("player NAME\n"), written last; never read
};

// How a recorded run ended.
enum class RunEnd : std::uint8_t {
  program = 0,  // the program ended by itself, with `status`
  host = 1,     // the host ended it during the seam call of the end entry (window closed)
  error = 2,    // an error nobody traps, with its code in `status`
};

enum class EntryKind : std::uint8_t {
  nextTick = 0,  // a clock reading one tick after the last one
  tick = 1,      // any other clock reading
  elapsed = 2,   // a reading of the host's elapsed time, in whole microseconds
  key = 3,       // a key that arrived in the type-ahead buffer during the call
  checksum = 4,  // the picture and the state at the call, before it returns
  end = 5,       // the run ended here; with the final checksums
};

struct RecordingEntry {
  std::uint64_t call = 0;  // the seam call it belongs to, counted from 1
  EntryKind kind = EntryKind::tick;
  std::int64_t tick = 0;         // nextTick, tick
  std::uint64_t micros = 0;      // elapsed
  KeyCode key;                   // key
  std::uint32_t picture = 0;     // checksum, end
  std::uint32_t state = 0;       // checksum, end
  RunEnd end = RunEnd::program;  // end
  int status = 0;                // end
};

// The most seam calls between two entries that a real session makes, with room to
// spare (docs/recordings.md says why): more is damage, which would keep a player busy.
inline constexpr std::uint64_t longestGap = std::uint64_t{1} << 20;

// A recording read and checked whole. Its entries stay in their compact form (a
// RecordingEntry is tens of bytes, an entry of the file as little as one) and are read
// one at a time by an EntryReader, so that a recording takes about the memory of its file.
struct Recording {
  RecordingHeader header;
  std::string body;  // the bytes of the whole entries, checked
  // Set when the file stops inside an entry or before the end entry (a crash, a closed
  // terminal, a recording taken mid-session): the entries before are whole and play.
  bool cutShort = false;
  // Set when it was taken mid-session (the page's recording()): it ends with the
  // checksums of that moment, at the seam call then under way, and plays to there.
  bool takenMidSession = false;
  std::int64_t lastTick = 0;  // the last clock reading (the start tick if none)
};

// Reads the entries of a Recording in order.
class EntryReader {
 public:
  explicit EntryReader(const Recording& recording);
  // The next entry, or nothing after the last.
  const RecordingEntry* peek() const { return have_ ? &entry_ : nullptr; }
  void next();

 private:
  std::string_view body_;
  std::size_t at_ = 0;
  std::uint64_t call_ = 0;
  std::int64_t tick_ = 0;
  std::uint64_t micros_ = 0;
  RecordingEntry entry_;
  bool have_ = false;
};

// Every entry, in order (for tests and tools that change them).
std::vector<RecordingEntry> recordingEntries(const Recording& recording);

struct RecordingRead {
  std::optional<Recording> recording;
  std::string error;  // why the bytes are no recording this program can play
};

// The header as written at the start of a file.
std::string recordingHeaderText(const RecordingHeader& header);

// Writes entries in the compact form; each is relative to the one before.
class RecordingEncoder {
 public:
  explicit RecordingEncoder(std::int64_t startTick) : tick_(startTick) {}
  // Appends the bytes of `entry`, which follows the entries appended before.
  void append(const RecordingEntry& entry, std::string& out);

 private:
  std::uint64_t call_ = 0;
  std::int64_t tick_ = 0;
  std::uint64_t micros_ = 0;
};

// Reads a whole recording, with the same verdict on every build (fixed-width numbers
// only); never throws.
RecordingRead readRecording(std::string_view bytes);

// Checksums (FNV-1a, 32 bits) of the picture with its text grid and mode, and of text.
std::uint32_t displayChecksum(const Framebuffer& display);
std::uint32_t textChecksum(std::string_view text);

// Seconds of the clock from tick `from` to tick `to`, over midnight if need be.
double secondsBetweenTicks(std::int64_t from, std::int64_t to);

}  // namespace zed
