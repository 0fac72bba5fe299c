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

// The format this program writes; it plays every format from 1 up to this one.
inline constexpr int recordingFormat = 1;
inline constexpr std::string_view recordingMagic = "ZEDIVIDUD RECORDING";
// The built-in map as a header names it; a map pack gives its region's name and the
// checksum of its file.
inline constexpr std::string_view builtinMapName = "builtin";
inline constexpr std::string_view builtinMapChecksum = "00000000";

// The version of this program, as a recording names it.
std::string_view programVersion();

struct RecordingHeader {
  int format = recordingFormat;
  std::string program;  // the version of the program that made the recording
  DisplayCard display = DisplayCard::cga;
  std::string map{builtinMapName};
  std::string mapChecksum{builtinMapChecksum};
  long startTick = 0;     // the clock's tick when the recording began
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
  long tick = 0;                 // nextTick, tick
  std::uint64_t micros = 0;      // elapsed
  KeyCode key;                   // key
  std::uint32_t picture = 0;     // checksum, end
  std::uint32_t state = 0;       // checksum, end
  RunEnd end = RunEnd::program;  // end
  int status = 0;                // end
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordingEntry> entries;
  // Set when the file stops inside an entry or before the end entry (a crash, a closed
  // terminal): the entries before are whole and play.
  bool cutShort = false;
};

struct RecordingRead {
  std::optional<Recording> recording;
  std::string error;  // why the bytes are no recording this program can play
};

// Why a recording cannot play on the map that is loaded (`loadedChecksum`: the pack's
// checksum, or "builtin"), or nothing when it is the map it was made on.
std::string mapRefusal(const RecordingHeader& header, std::string_view loadedChecksum);

// The header as written at the start of a file.
std::string recordingHeaderText(const RecordingHeader& header);

// Writes entries in the compact form; each is relative to the one before.
class RecordingEncoder {
 public:
  explicit RecordingEncoder(long startTick) : tick_(startTick) {}
  // Appends the bytes of `entry`, which follows the entries appended before.
  void append(const RecordingEntry& entry, std::string& out);

 private:
  std::uint64_t call_ = 0;
  long tick_ = 0;
  std::uint64_t micros_ = 0;
};

// Reads a whole recording; never throws.
RecordingRead readRecording(std::string_view bytes);

// Checksums (FNV-1a, 32 bits) of the picture with its text grid and mode, and of text.
std::uint32_t displayChecksum(const Framebuffer& display);
std::uint32_t textChecksum(std::string_view text);

// Seconds of the clock from tick `from` to tick `to`, over midnight if need be.
double secondsBetweenTicks(long from, long to);

}  // namespace zed
