/*
 * Turns recordings into bytes and back, and computes the checksums they carry. Writing is split
 * between recordingHeaderText, for the text lines, and RecordingEncoder::append, for the binary
 * entries. Reading goes through readRecording, which has readHeader find where the body starts and
 * then decodes entry after entry with a BodyReader. Encoder and reader each keep the last call,
 * tick and microseconds, because entries hold differences from these; the two must change in step,
 * or recordings already made no longer decode. Bad input comes back as an error text, while a body
 * that stops early still gives the entries before the break.
 */
#include "hosts/common/recording_format.h"

#include <charconv>

#include "hosts/common/fnv1a.h"
#include "machine/pc_clock.h"

#ifndef ZEDIVIDUD_VERSION
#error "the build names the program's version"
#endif

namespace zed {

std::string_view programVersion() { return ZEDIVIDUD_VERSION; }

namespace {

constexpr std::size_t headerLimit = 4096;  // a header is a few lines
constexpr std::size_t keyLimit = 8;        // a key code is one or two bytes

// At most 60 characters of a bad field, quoted, with what cannot be shown as '?'.
std::string quoted(std::string_view text) {
  std::string shown;
  // Bytes outside printable ASCII become '?', so a UTF-8 letter of two bytes shows as two of them
  // and a control character cannot disturb the message.
  for (const char c : text.substr(0, 60)) shown += (c >= 32 && c < 127) ? c : '?';
  return "'" + shown + (text.size() > 60 ? "...'" : "'");
}

// Writes seven bits a byte, lowest first, with the top bit set on each byte but the last: 300
// becomes 0xAC 0x02, and a value below 128 takes one byte.
void putVarint(std::uint64_t value, std::string& out) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

// Folds the sign into the lowest bit so that small differences either way stay short as varints:
// 0, -1, 1, -2 become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

// The inverse of zigzag: the low bit gives a mask of all ones or all zeros, so 3 becomes 1 ^ -1,
// which is -2.
std::int64_t unzigzag(std::uint64_t value) {
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Lowest byte first by shifting, whatever the machine's own byte order: 0x12345678 goes out as 78
// 56 34 12.
void putWord(std::uint32_t value, std::string& out) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The number must fill the whole text: "12x" is refused because from_chars stops before the x, and
// a leading blank or plus sign is refused too. After a refusal `value` may already have been
// changed, so go by the result.
template <typename Number>
bool parseNumber(std::string_view text, Number& value, int base = 10) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  return ec == std::errc{} && ptr == end && !text.empty();
}

// Reads the body's bytes one field at a time.
struct BodyReader {
  std::string_view bytes;
  std::size_t at = 0;
  bool whole = true;     // false once a field ran past the end
  bool tooLong = false;  // a number longer than any: garbage

  std::optional<std::uint64_t> varint() {
    std::uint64_t value = 0;
    // Shifts 0 to 63 in steps of 7 allow ten bytes, enough for 64 bits. A tenth byte that still
    // announces another one ends the loop and sets tooLong, whereas running out of bytes clears
    // whole; readRecording treats the first as damage and the second as a file that stops early.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= bytes.size()) {
        whole = false;
        return std::nullopt;
      }
      const auto byte = static_cast<std::uint8_t>(bytes[at++]);
      value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    tooLong = true;
    return std::nullopt;
  }
  std::optional<std::uint32_t> word() {
    // `at` never passes the size, so the subtraction cannot wrap. Moving `at` to the end on a
    // shortage makes a second word() right after it fail as well, rather than read the leftover
    // bytes.
    if (bytes.size() - at < 4) {
      whole = false;
      at = bytes.size();
      return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at++])) << (8 * i);
    return value;
  }
};

struct HeaderRead {
  RecordingHeader header;
  std::size_t bodyStart = 0;
  std::string error;
};

HeaderRead readHeader(std::string_view bytes) {
  HeaderRead result;
  const auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  if (bytes.empty()) return fail("the file is empty");
  if (!bytes.starts_with(recordingMagic)) {
    const std::string_view magic = recordingMagic;
    // Bytes that are themselves a beginning of the magic, such as "ZEDI", are reported as a file
    // cut off, not as one of another kind.
    if (magic.starts_with(bytes)) return fail("the file stops inside its first line");
    return fail("not a ZEDIVIDUD recording (it does not begin with \"" + std::string(magic) + "\")");
  }
  const std::size_t end = bytes.find("\n\n");
  if (end == std::string_view::npos || end > headerLimit) {
    if (bytes.size() < headerLimit && end == std::string_view::npos) return fail("the header is cut short");
    return fail("the header does not end within " + std::to_string(headerLimit) + " bytes");
  }
  result.bodyStart = end + 2;
  // Keeps the first of the two newlines, so the last line ends in one like the others and the
  // search for '\n' in the loop always finds it.
  std::string_view text = bytes.substr(0, end + 1);
  bool first = true, haveProgram = false, haveDisplay = false, haveStart = false;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    const std::size_t space = line.find(' ');
    const std::string_view name = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    RecordingHeader& h = result.header;
    if (first) {
      first = false;
      // The magic was checked above and holds no newline, so the first line is at least that long.
      // What remains must be a blank and a number from 1 up, as in " 1".
      const std::string_view format = line.substr(recordingMagic.size());
      if (!format.starts_with(' ') || !parseNumber(format.substr(1), h.format) || h.format < 1)
        return fail("bad format version " + quoted(format));
    } else if (name == "program") {
      h.program = std::string(value);
      haveProgram = !value.empty();
    } else if (name == "display") {
      const std::optional<DisplayCard> display = displayNamed(value);
      if (!display) return fail("unknown display " + quoted(value) + " (cga, hercules or text)");
      h.display = *display;
      haveDisplay = true;
    } else if (name == "map") {
      // The name may hold blanks ("Vlaams-Brabant", "Noord Holland"); the checksum does not.
      const std::size_t blank = value.rfind(' ');
      if (blank == std::string_view::npos || blank == 0 || blank + 1 == value.size())
        return fail("bad map field " + quoted(value) + " (a name and a checksum)");
      h.map = std::string(value.substr(0, blank));
      h.mapChecksum = std::string(value.substr(blank + 1));
    } else if (name == "start") {
      if (!parseNumber(value, h.startTick) || h.startTick < 0 || h.startTick >= biosTicksPerDay)
        return fail("bad start tick " + quoted(value));
      haveStart = true;
    }
    // Other lines describe the recording for people and change nothing in its play.
  }
  const RecordingHeader& h = result.header;
  // A later format may change anything after its first line: say which program made it.
  if (h.format > recordingFormat) {
    return fail("made by zedividud " + (haveProgram ? h.program : std::string("(unknown version)")) +
                " in recording format " + std::to_string(h.format) + "; this zedividud " +
                std::string(programVersion()) + " plays formats 1 to " + std::to_string(recordingFormat) +
                ": play it with a version as new as the one that made it");
  }
  if (!haveProgram) return fail("the header does not name the program that made it");
  if (!haveDisplay) return fail("the header does not name the display card");
  if (!haveStart) return fail("the header does not give the clock at the start");
  return result;
}

}  // namespace

// An empty result means the recording may be played on the loaded map. The built-in map is
// recognised by name in the header and by the word "builtin" in loadedChecksum; packs are compared
// by checksum alone, and their name serves only the message.
std::string mapRefusal(const RecordingHeader& header, std::string_view loadedChecksum) {
  const bool madeOnBuiltin = header.map == builtinMapName;
  const bool loadedBuiltin = loadedChecksum == "builtin";
  if (madeOnBuiltin ? loadedBuiltin : header.mapChecksum == loadedChecksum) return {};
  const std::string made = madeOnBuiltin ? std::string("the built-in map")
                                         : "the map pack " + quoted(header.map) + " (" + header.mapChecksum + ")";
  const std::string loaded =
      loadedBuiltin ? std::string("the built-in map") : "a map pack " + std::string(loadedChecksum);
  return "made on " + made + ", but " + loaded + " is loaded" +
         (madeOnBuiltin ? ": play it without --map" : ": play it with --map and that pack");
}

// The final newline makes the blank line at which readHeader ends the header. `described` must
// therefore be empty or end in a newline, and no field may bring in a blank line of its own, or
// the body would be taken to start too early.
std::string recordingHeaderText(const RecordingHeader& header) {
  return std::string(recordingMagic) + " " + std::to_string(header.format) + "\n" +  //
         "program " + header.program + "\n" +                                        //
         "display " + std::string(displayName(header.display)) + "\n" +              //
         "map " + header.map + " " + header.mapChecksum + "\n" +                     //
         "start " + std::to_string(header.startTick) + "\n" + header.described + "\n";
}

void RecordingEncoder::append(const RecordingEntry& entry, std::string& out) {
  // The kind takes the low three bits and the calls since the last entry the rest: a key one call
  // later starts with 1 * 8 + 3 = 11. Up to 15 calls fit in one byte. The difference is unsigned,
  // so entry.call must not be below the call before it.
  putVarint((entry.call - call_) * 8 + static_cast<std::uint64_t>(entry.kind), out);
  call_ = entry.call;
  switch (entry.kind) {
    // No bytes follow the head, but tick_ must still move, or the next tick entry would be
    // measured from an old reading.
    case EntryKind::nextTick: tick_ = entry.tick; break;
    case EntryKind::tick:
      putVarint(zigzag(entry.tick - tick_), out);
      tick_ = entry.tick;
      break;
    case EntryKind::elapsed:
      // The unsigned difference wraps when the time goes back and the cast makes it negative: from
      // 500 to 480 gives -20, written as 39.
      putVarint(zigzag(static_cast<std::int64_t>(entry.micros - micros_)), out);
      micros_ = entry.micros;
      break;
    case EntryKind::key:
      putVarint(entry.key.size(), out);
      out += entry.key;
      break;
    case EntryKind::checksum:
      putWord(entry.picture, out);
      putWord(entry.state, out);
      break;
    case EntryKind::end:
      out += static_cast<char>(entry.end);
      putVarint(zigzag(entry.status), out);
      putWord(entry.picture, out);
      putWord(entry.state, out);
      break;
  }
}

RecordingRead readRecording(std::string_view bytes) {
  RecordingRead result;
  HeaderRead header = readHeader(bytes);
  if (!header.error.empty()) {
    result.error = header.error;
    return result;
  }
  Recording recording;
  recording.header = header.header;
  BodyReader body{bytes.substr(header.bodyStart)};
  std::uint64_t call = 0, micros = 0;
  long tick = recording.header.startTick;
  bool ended = false;
  // Adds bodyStart so that the message gives the offset in the file; the loop passes the entry's
  // first byte, not the byte where decoding failed.
  const auto damaged = [&](std::size_t at, const std::string& what) {
    result.error = "damaged at byte " + std::to_string(header.bodyStart + at) + ": " + what;
    return result;
  };
  while (body.at < body.bytes.size()) {
    const std::size_t start = body.at;
    if (ended) return damaged(start, "more entries after the end of the run");
    const std::optional<std::uint64_t> head = body.varint();
    if (!head) {
      if (!body.whole) break;
      return damaged(start, "a number too long");
    }
    RecordingEntry entry;
    // More calls between two entries than a host makes in weeks (the window polls about
    // 14,000 times a second on the time's-up screen): garbage, which would play for hours.
    if ((*head >> 3) > (std::uint64_t{1} << 36)) return damaged(start, "a seam call far beyond any run");
    entry.call = call + (*head >> 3);
    const std::uint64_t kind = *head & 7;
    // Three bits can hold 6 and 7, which no kind uses; they must be refused before the cast to
    // EntryKind.
    if (kind > static_cast<std::uint64_t>(EntryKind::end))
      return damaged(start, "an entry of unknown kind " + std::to_string(kind));
    entry.kind = static_cast<EntryKind>(kind);
    // Calls count from 1, so only a first entry with a difference of 0 can land here; later
    // entries may share a call.
    if (entry.call == 0) return damaged(start, "an entry before the first seam call");
    std::optional<std::uint64_t> value;
    switch (entry.kind) {
      case EntryKind::nextTick: entry.tick = tick + 1 == biosTicksPerDay ? 0 : tick + 1; break;
      case EntryKind::tick:
        // A failed read leaves only the switch; the checks of whole and tooLong below it then
        // decide between a cut file and damage.
        if (!(value = body.varint())) break;
        entry.tick = static_cast<long>(tick + unzigzag(*value));
        if (entry.tick < 0 || entry.tick >= biosTicksPerDay) return damaged(start, "a clock reading outside the day");
        break;
      case EntryKind::elapsed:
        if (!(value = body.varint())) break;
        entry.micros = micros + static_cast<std::uint64_t>(unzigzag(*value));
        // Also catches a difference that would take the time below zero, since the unsigned sum
        // wraps to a huge number.
        if (entry.micros > (std::uint64_t{1} << 52)) return damaged(start, "an elapsed time beyond any run");
        break;
      case EntryKind::key:
        if (!(value = body.varint())) break;
        if (*value == 0 || *value > keyLimit) return damaged(start, "a key of " + std::to_string(*value) + " bytes");
        // Compared with the bytes left before substr, which would otherwise quietly return a
        // shorter key.
        if (body.bytes.size() - body.at < *value) {
          body.whole = false;
          break;
        }
        entry.key = std::string(body.bytes.substr(body.at, *value));
        body.at += *value;
        break;
      case EntryKind::checksum: {
        const auto picture = body.word(), state = body.word();
        if (picture && state) entry.picture = *picture, entry.state = *state;
        break;
      }
      case EntryKind::end: {
        if (body.at >= body.bytes.size()) {
          body.whole = false;
          break;
        }
        const auto reason = static_cast<std::uint8_t>(body.bytes[body.at++]);
        if (reason > static_cast<std::uint8_t>(RunEnd::error)) return damaged(start, "an end of unknown kind");
        entry.end = static_cast<RunEnd>(reason);
        if (!(value = body.varint())) break;
        const std::int64_t status = unzigzag(*value);
        if (status < -1000000 || status > 1000000) return damaged(start, "an exit status out of range");
        entry.status = static_cast<int>(status);
        const auto picture = body.word(), state = body.word();
        if (picture && state) entry.picture = *picture, entry.state = *state;
        ended = true;
        break;
      }
    }
    if (!body.whole) break;  // the file stops inside this entry
    if (body.tooLong) return damaged(start, "a number too long");
    // The running values move only once the entry has been read whole and accepted, as the next
    // one is relative to them.
    call = entry.call;
    if (entry.kind == EntryKind::tick || entry.kind == EntryKind::nextTick) tick = entry.tick;
    if (entry.kind == EntryKind::elapsed) micros = entry.micros;
    recording.entries.push_back(std::move(entry));
  }
  // A header with nothing after it still gives a recording, marked cut short and without entries.
  recording.cutShort = !ended;
  result.recording = std::move(recording);
  return result;
}

std::uint32_t textChecksum(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  // The cast to an unsigned byte matters: where char is signed, a byte above 127 would otherwise
  // be sign-extended and change the upper bits of the hash.
  for (const char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return hash;
}

std::uint32_t displayChecksum(const Framebuffer& display) {
  std::string head;
  // The five numbers go in as fixed four-byte words, 20 bytes in all, and the hash then runs on
  // through the pixels and the text grid. Another order would give other checksums than those in
  // existing recordings.
  for (const int value :
       {display.mode, display.width, display.height, display.textForeground, display.textBackground})
    putWord(static_cast<std::uint32_t>(value), head);
  std::uint32_t hash = textChecksum(head);
  hash = fnv1aContinue(hash, display.pixels.data(), display.pixels.size());
  return fnv1aContinue(hash, display.text.data(), display.text.size());
}

double secondsBetweenTicks(long from, long to) {
  long ticks = to - from;
  // A negative difference means midnight lay between: from the day's last tick to tick 0 is one
  // tick, about 0.055 s. Equal ticks give 0, so a span of a full day or more cannot be told from a
  // shorter one.
  if (ticks < 0) ticks += biosTicksPerDay;
  return static_cast<double>(ticks) * 86400.0 / biosTicksPerDay;
}

}  // namespace zed
