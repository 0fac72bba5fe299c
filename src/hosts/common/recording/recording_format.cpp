/*
 * Writes and reads recordings: a text header closed by a blank line, then a binary body whose
 * entries store call numbers and time readings as differences from earlier ones.
 * RecordingEncoder::append and decodeEntry mirror each other and must change together, as must
 * recordingHeaderText and readHeader. readRecording decodes the whole body once to find damage or
 * a cut and keeps the whole entries; EntryReader later walks the same bytes one entry at a time,
 * carrying the same running call, tick and microseconds. The checksums at the end are those that
 * playback compares.
 */
#include "hosts/common/recording/recording_format.h"

#include <algorithm>
#include <charconv>

#include "hosts/common/recording/fnv1a.h"
#include "machine/code_page.h"
#include "machine/pc_clock.h"
#include "machine/quoted_field.h"

#ifndef ZEDIVIDUD_VERSION
#error "the build names the program's version"
#endif

namespace zed {

std::string_view programVersion() { return ZEDIVIDUD_VERSION; }

namespace {

constexpr std::size_t headerLimit = 4096;                         // a header is a few lines
constexpr std::size_t keyLimit = 8;                               // a key code is one or two bytes
constexpr std::uint64_t longestElapsed = std::uint64_t{1} << 52;  // microseconds: 142 years
constexpr std::int64_t largestStatus = 1000000;

bool validUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    // A result of 0xFFFD counts as malformed unless the bytes consumed are EF BF BD, the proper
    // encoding of that very character, which a text may contain.
    if (nextCharacter(text, i) == 0xFFFD && text.substr(at, i - at) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
// Zero still takes one byte.
void putVarint(std::uint64_t value, std::string& out) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

// Folds the sign into the low bit so that small changes either way stay short: 0, -1, 1, -2 become
// 0, 1, 2, 3. The shift is done unsigned, where it cannot overflow.
std::uint64_t zigzag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ (value < 0 ? ~std::uint64_t{0} : std::uint64_t{0});
}

std::int64_t unzigzag(std::uint64_t value) {
  // value >> 1 fits in 63 bits; the sign comes from the low bit, without overflow.
  const auto half = static_cast<std::int64_t>(value >> 1);
  return (value & 1) != 0 ? -half - 1 : half;
}

// Lowest byte first whatever the machine's own order: 0x12345678 is written 78 56 34 12.
void putWord(std::uint32_t value, std::string& out) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

template <typename Number>
bool parseNumber(std::string_view text, Number& value, int base = 10) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  // The whole text must be the number: "12x", an empty text and a value too large for Number are
  // all refused.
  return ec == std::errc{} && ptr == end && !text.empty();
}

// Reads the body's bytes one field at a time.
struct BodyReader {
  std::string_view bytes;
  std::size_t at = 0;
  bool whole = true;     // false once a field ran past the end
  bool tooLong = false;  // a number longer than any: garbage

  // On failure one of two flags tells the caller why: whole turns false when the bytes run out,
  // tooLong turns true when the number would not fit in 64 bits. The first may be a recording cut
  // short, the second is damage.
  std::optional<std::uint64_t> varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= bytes.size()) {
        whole = false;
        return std::nullopt;
      }
      const auto byte = static_cast<std::uint8_t>(bytes[at++]);
      // The tenth byte holds the 64th bit alone.
      if (shift == 63 && byte > 1) break;
      value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    tooLong = true;
    return std::nullopt;
  }
  std::optional<std::uint32_t> word() {
    if (bytes.size() - at < 4) {
      whole = false;
      // Moving to the end makes a following word() fail too, instead of starting inside the
      // partial one.
      at = bytes.size();
      return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at++])) << (8 * i);
    return value;
  }
};

// What reading one entry found.
enum class Decoded { entry, cut, damaged };

// Where the entries stand: each is relative to the one before.
struct EntryState {
  std::uint64_t call = 0;
  std::int64_t tick = 0;
  std::uint64_t micros = 0;
};

// Reads the entry at body.at into `entry` and moves `state` past it; on damage, `error`
// says what is wrong. Every number is checked before it is used, in fixed widths.
Decoded decodeEntry(BodyReader& body, EntryState& state, RecordingEntry& entry, std::string& error) {
  const auto damaged = [&](std::string what) {
    error = std::move(what);
    return Decoded::damaged;
  };
  // The head holds the kind in its low three bits and the gap in seam calls above them: 26 is 3 *
  // 8 + 2, kind 2 three calls after the previous entry. A gap of 0 puts another entry at the same
  // call.
  const std::optional<std::uint64_t> head = body.varint();
  if (!head) return body.whole ? damaged("a number too long") : Decoded::cut;
  entry = RecordingEntry{};
  if ((*head >> 3) > longestGap)
    return damaged("a gap of " + std::to_string(*head >> 3) + " seam calls, more than any session makes (at most " +
                   std::to_string(longestGap) + ")");
  entry.call = state.call + (*head >> 3);
  const std::uint64_t kind = *head & 7;
  if (kind > static_cast<std::uint64_t>(EntryKind::end))
    return damaged("an entry of unknown kind " + std::to_string(kind));
  entry.kind = static_cast<EntryKind>(kind);
  // Calls are numbered from 1, as PlaybackHost::step counts before it compares; an entry at call 0
  // would never be reached.
  if (entry.call == 0) return damaged("an entry before the first seam call");
  std::optional<std::uint64_t> value;
  switch (entry.kind) {
    // This kind has no payload: the tick is the previous one plus 1, or 0 when that passes
    // midnight.
    case EntryKind::nextTick: entry.tick = state.tick + 1 == biosTicksPerDay ? 0 : state.tick + 1; break;
    case EntryKind::tick: {
      // A missing value only leaves the switch; the flags in body, tested after it, tell a cut
      // from damage.
      if (!(value = body.varint())) break;
      // The change is compared before it is added: it may be near 2^63.
      const std::int64_t change = unzigzag(*value);
      // From tick 100, a change of -100 reaches 0 and passes, while -101 is refused. Crossing
      // midnight appears here as a negative change.
      if (change < -state.tick || change >= biosTicksPerDay - state.tick)
        return damaged("a clock reading outside the day");
      entry.tick = state.tick + change;
      break;
    }
    case EntryKind::elapsed: {
      if (!(value = body.varint())) break;
      const std::int64_t change = unzigzag(*value);
      const auto micros = static_cast<std::int64_t>(state.micros);  // at most 2^52
      if (change < -micros) return damaged("an elapsed time before the start");
      if (change > static_cast<std::int64_t>(longestElapsed) - micros)
        return damaged("an elapsed time beyond any run");
      entry.micros = static_cast<std::uint64_t>(micros + change);
      break;
    }
    case EntryKind::key:
      if (!(value = body.varint())) break;
      if (*value == 0 || *value > keyLimit) return damaged("a key of " + std::to_string(*value) + " bytes");
      // The length is compared with the bytes left rather than added to the position, so the test
      // cannot overflow.
      if (body.bytes.size() - body.at < *value) {
        body.whole = false;
        break;
      }
      entry.key = std::string(body.bytes.substr(body.at, *value));
      body.at += *value;
      break;
    case EntryKind::checksum: {
      // The declarators are initialised left to right, which matches the order written: picture,
      // then state. This state hides the EntryState parameter until the block ends.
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
      if (reason > static_cast<std::uint8_t>(RunEnd::error)) return damaged("an end of unknown kind");
      entry.end = static_cast<RunEnd>(reason);
      if (!(value = body.varint())) break;
      const std::int64_t status = unzigzag(*value);
      // The bound also guarantees that the cast to int below loses nothing.
      if (status < -largestStatus || status > largestStatus) return damaged("an exit status out of range");
      entry.status = static_cast<int>(status);
      const auto picture = body.word(), state = body.word();
      if (picture && state) entry.picture = *picture, entry.state = *state;
      break;
    }
  }
  // The running state moves only once the entry is known to be whole, so after a cut or damage it
  // still describes the last whole entry. readRecording takes lastTick from it.
  if (body.tooLong) return damaged("a number too long");
  if (!body.whole) return Decoded::cut;  // the file stops inside this entry
  state.call = entry.call;
  if (entry.kind == EntryKind::tick || entry.kind == EntryKind::nextTick) state.tick = entry.tick;
  if (entry.kind == EntryKind::elapsed) state.micros = entry.micros;
  return Decoded::entry;
}

// bodyStart is meaningful only while error is empty.
struct HeaderRead {
  RecordingHeader header;
  std::size_t bodyStart = 0;
  std::string error;
};

// The value of the first header line named `name` within the header's limit, if any.
std::optional<std::string_view> headerLine(std::string_view bytes, std::string_view name) {
  std::string_view text = bytes.substr(0, headerLimit);
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    if (line.empty()) break;
    // The blank after the name is required, so a longer word that merely begins with the name does
    // not match.
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ' ')
      return line.substr(name.size() + 1);
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return std::nullopt;
}

HeaderRead readHeader(std::string_view bytes) {
  HeaderRead result;
  const auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  if (bytes.empty()) return fail("the file is empty");
  if (!bytes.starts_with(recordingMagic)) {
    const std::string_view magic = recordingMagic;
    // A file that is itself a beginning of the magic was cut, rather than being of another kind.
    if (magic.starts_with(bytes)) return fail("the file stops inside its first line");
    return fail("not a ZEDIVIDUD recording (it does not begin with \"" + std::string(magic) + "\")");
  }
  RecordingHeader& h = result.header;
  // The first line is read alone: a later format may change anything after it.
  const std::string_view firstLine = bytes.substr(0, std::min(bytes.find('\n'), headerLimit));
  // Tested before the version is parsed, since the trailing CR would otherwise make it look like a
  // bad number.
  if (firstLine.ends_with('\r'))
    return fail(
        "its lines end in CR LF, not LF: the file was changed as text on its way, and its binary part "
        "with it; use the file as it was written");
  const std::string_view format = firstLine.substr(recordingMagic.size());
  if (!format.starts_with(' ') || !parseNumber(format.substr(1), h.format) || h.format < 1) {
    // Equal sizes mean no newline was found, so the number may simply be incomplete.
    if (firstLine.size() == bytes.size()) return fail("the header is cut short");
    return fail("bad format version " + quotedField(format));
  }
  if (h.format > recordingFormat) {
    const std::optional<std::string_view> program = headerLine(bytes, "program");
    return fail("made by zedividud " + (program ? fieldExcerpt(*program) : std::string("(unknown version)")) +
                " in recording format " + std::to_string(h.format) + "; this zedividud " +
                std::string(programVersion()) + " plays formats 1 to " + std::to_string(recordingFormat) +
                ": play it with a version as new as the one that made it");
  }
  const std::size_t end = bytes.find("\n\n");
  if (end == std::string_view::npos || end > headerLimit) {
    // Only a file shorter than the limit can be blamed on a cut; a longer one has had its room for
    // a header and not used it properly.
    if (bytes.size() < headerLimit && end == std::string_view::npos) return fail("the header is cut short");
    return fail("the header does not end within " + std::to_string(headerLimit) + " bytes");
  }
  result.bodyStart = end + 2;
  // The length reaches one past end, so the last line keeps its newline. The loop depends on that:
  // each find succeeds and remove_prefix(newline + 1) stays within the text.
  std::string_view text = bytes.substr(firstLine.size() + 1, end - firstLine.size());
  bool haveProgram = false, haveDisplay = false, haveStart = false;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    const std::size_t space = line.find(' ');
    const std::string_view name = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    if (name == "program") {
      h.program = std::string(value);
      haveProgram = !value.empty();
    } else if (name == "display") {
      const std::optional<DisplayCard> display = displayNamed(value);
      if (!display) return fail("unknown display " + quotedField(value) + " (cga, hercules or text)");
      h.display = *display;
      haveDisplay = true;
    } else if (name == "map") {
      // The name may hold blanks ("Vlaams-Brabant", "Noord Holland"); the checksum does not.
      const std::size_t blank = value.rfind(' ');
      // The last blank divides the two: "Noord Holland 1a2b" splits at 13. A blank at the front
      // would leave no name, one at the back no checksum.
      if (blank == std::string_view::npos || blank == 0 || blank + 1 == value.size())
        return fail("bad map field " + quotedField(value) + " (a name and a checksum)");
      const std::string_view mapName = value.substr(0, blank);
      // Version 1.0.0 wrote a pack's name in the game's own bytes (code page 850).
      h.map = validUtf8(mapName) ? std::string(mapName) : utf8FromName(mapName);
      h.mapChecksum = std::string(value.substr(blank + 1));
    } else if (name == "start") {
      // decodeEntry starts from this tick and relies on it being within the day for its own range
      // checks.
      if (!parseNumber(value, h.startTick) || h.startTick < 0 || h.startTick >= biosTicksPerDay)
        return fail("bad start tick " + quotedField(value));
      haveStart = true;
    } else if (name == "assist") {
      if (h.format < assistFormat) return fail("an assist line in a recording of format 1, which has none");
      if (value.empty()) return fail("an assist line that names no assist");
      h.assists.emplace_back(value);
    }
    // Other lines describe the recording for people and change nothing in its play.
  }
  // These three lines are required; map and assist lines may be absent.
  if (!haveProgram) return fail("the header does not name the program that made it");
  if (!haveDisplay) return fail("the header does not name the display card");
  if (!haveStart) return fail("the header does not give the clock at the start");
  return result;
}

}  // namespace

std::string recordingHeaderText(const RecordingHeader& header) {
  // Assist lines need a format that has them: a reader of format 1 then refuses the
  // file instead of playing it without them. Descriptive lines come last.
  const int format = header.assists.empty() ? header.format : std::max(header.format, assistFormat);
  std::string text = std::string(recordingMagic) + " " + std::to_string(format) + "\n" +  //
                     "program " + header.program + "\n" +                                 //
                     "display " + std::string(displayName(header.display)) + "\n" +       //
                     "map " + header.map + " " + header.mapChecksum + "\n" +              //
                     "start " + std::to_string(header.startTick) + "\n";
  for (const std::string& assist : header.assists) text += "assist " + assist + "\n";
  // described must be empty or consist of lines that each end in a newline: the newline added here
  // then forms the blank line that readHeader looks for as the end of the header.
  return text + header.described + "\n";
}

// Entries must come in order of call, since the gap is an unsigned difference that would wrap if a
// call went backwards. The encoder and the reader must also start from the same tick, or the
// differences add up to other readings.
void RecordingEncoder::append(const RecordingEntry& entry, std::string& out) {
  putVarint((entry.call - call_) * 8 + static_cast<std::uint64_t>(entry.kind), out);
  call_ = entry.call;
  switch (entry.kind) {
    // Nothing but the head is written, so this kind fits only a tick that directly follows the
    // previous one, with 0 following the last of the day.
    case EntryKind::nextTick: tick_ = entry.tick; break;
    case EntryKind::tick:
      putVarint(zigzag(entry.tick - tick_), out);
      tick_ = entry.tick;
      break;
    case EntryKind::elapsed:
      // The unsigned difference cast to signed gives the true change even when time goes back:
      // from 800 to 500 is -300, written as 599.
      putVarint(zigzag(static_cast<std::int64_t>(entry.micros - micros_)), out);
      micros_ = entry.micros;
      break;
    case EntryKind::key:
      // The length comes first because the key's bytes carry no end mark; decodeEntry accepts 1 to
      // keyLimit bytes.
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

// Damage gives an error and no recording, while a body that stops early is still accepted and
// marked cutShort.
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
  EntryState state;
  // The first tick entry is a change from the header's start tick, so decoding must begin there.
  state.tick = recording.header.startTick;
  RecordingEntry entry, before;
  std::size_t count = 0;
  bool ended = false;
  std::size_t whole = 0;  // the bytes of the whole entries
  while (body.at < body.bytes.size()) {
    // Kept so that a message can name the entry's first byte, counted from the start of the file.
    const std::size_t start = body.at;
    if (ended) {
      result.error =
          "damaged at byte " + std::to_string(header.bodyStart + start) + ": more entries after the end of the run";
      return result;
    }
    if (count > 0) before = entry;
    std::string error;
    const Decoded decoded = decodeEntry(body, state, entry, error);
    if (decoded == Decoded::cut) break;
    if (decoded == Decoded::damaged) {
      result.error = "damaged at byte " + std::to_string(header.bodyStart + start) + ": " + error;
      return result;
    }
    ++count;
    // Advances past whole entries only, so the stored body leaves out the bytes of an entry cut in
    // the middle.
    whole = body.at;
    ended = entry.kind == EntryKind::end;  // only once its checksums are there
  }
  recording.body = std::string(body.bytes.substr(0, whole));
  recording.cutShort = !ended;
  recording.lastTick = state.tick;
  // A checksum at a seam call without a clock reading is the mark of a recording taken
  // mid-session; the others follow a clock reading at their call.
  const bool afterClock = count > 1 && before.call == entry.call &&
                          (before.kind == EntryKind::tick || before.kind == EntryKind::nextTick);
  recording.takenMidSession = !ended && count > 0 && entry.kind == EntryKind::checksum && !afterClock;
  result.recording = std::move(recording);
  return result;
}

// Decodes the first entry at once, so peek() is ready without a call to next().
EntryReader::EntryReader(const Recording& recording) : body_(recording.body), tick_(recording.header.startTick) {
  next();
}

void EntryReader::next() {
  // The position and the running values are loaded from the members and stored back afterwards, as
  // each entry makes sense only relative to those before it.
  BodyReader body{body_, at_};
  EntryState state{call_, tick_, micros_};
  std::string error;
  // False at the end of the body, and also if the entry does not decode; error is then discarded,
  // as readRecording has already reported on these bytes.
  have_ = at_ < body_.size() && decodeEntry(body, state, entry_, error) == Decoded::entry;
  at_ = body.at;
  call_ = state.call;
  tick_ = state.tick;
  micros_ = state.micros;
}

std::vector<RecordingEntry> recordingEntries(const Recording& recording) {
  std::vector<RecordingEntry> entries;
  for (EntryReader reader(recording); reader.peek() != nullptr; reader.next()) entries.push_back(*reader.peek());
  return entries;
}

std::uint32_t textChecksum(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  // The cast keeps a byte from 0x80 up from being sign-extended, which would flip the upper bits
  // of the hash. Basis and prime are those of fnv1a.h, so fnv1aContinue can carry this hash on.
  for (const char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return hash;
}

std::uint32_t displayChecksum(const Framebuffer& display) {
  // The mode, size and text colours are hashed first as fixed four-byte words, so that equal
  // pixels in another mode give another checksum. The order of fields is part of what recordings
  // store: changing it makes older checksums differ.
  std::string head;
  for (const int value :
       {display.mode, display.width, display.height, display.textForeground, display.textBackground})
    putWord(static_cast<std::uint32_t>(value), head);
  std::uint32_t hash = textChecksum(head);
  hash = fnv1aContinue(hash, display.pixels.data(), display.pixels.size());
  return fnv1aContinue(hash, display.text.data(), display.text.size());
}

double secondsBetweenTicks(std::int64_t from, std::int64_t to) {
  std::int64_t ticks = to - from;
  // A negative difference means midnight was crossed: from 10 ticks before it to tick 5 is 15
  // ticks. Whole days cannot be seen, so equal ticks give 0.
  if (ticks < 0) ticks += biosTicksPerDay;
  return static_cast<double>(ticks) * 86400.0 / biosTicksPerDay;
}

}  // namespace zed
