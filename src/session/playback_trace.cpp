/*
 * Converts a playback trace to line-based text and back. Each line is a key followed by fields
 * separated by single spaces, written by LineWriter and taken apart by LineReader. The two sides
 * share the key names, the event letters and the field order, so a change to one needs the same
 * change in the other. The reader notes a bad field in a flag that readTrace tests once a line,
 * and stops at the first line it refuses.
 */
#include "session/playback_trace.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zed {

namespace {

constexpr std::string_view firstLine = "zedividud playback trace 1";
// The position of a letter is the enumerator's value: p is 0 (searchPoll) and r is 3 (runEnded).
// Reordering the enum without this string would mislabel events.
constexpr std::string_view eventKinds = "pter";  // by TraceEventKind
constexpr int lastVerdict = static_cast<int>(Verdict::damaged);
// The highest value an end line may hold. An enumerator added after stopped must take its place
// here, or readTrace refuses the traces that use it.
constexpr int lastRunEnd = static_cast<int>(TraceRunEnd::stopped);

// Writes the trace's lines, field by field; one place for each kind of field keeps the
// game's program, which writes traces, small.
class LineWriter {
 public:
  // Starts a line with its key.
  void key(std::string_view name) { out_ += name; }
  void number(int value) {
    out_ += ' ';
    out_ += std::to_string(value);
  }
  // A moment exactly, as the bits of its double in hexadecimal (no rounding, no locale).
  void moment(double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    out_ += ' ';
    // Skips leading zero digits but stops at the last one, so 0.0 is written as "0" and 1.0 as
    // "3ff0000000000000".
    int shift = 60;
    while (shift > 0 && (bits >> shift) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) out_ += "0123456789abcdef"[(bits >> shift) & 15];
  }
  // A text to the end of the line: backslash, CR, LF and NUL escaped (the trace goes
  // between the programs as a C string).
  void text(std::string_view value) {
    out_ += ' ';
    for (const char c : value) {
      // A raw newline would end the line early for readTrace, and an unescaped backslash would be
      // read as the start of an escape.
      if (c == '\\' || c == '\n' || c == '\r' || c == '\0') {
        out_ += '\\';
        out_ += c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\0' ? '0' : c;
      } else {
        out_ += c;
      }
    }
  }
  void end() { out_ += '\n'; }
  std::string take() && { return std::move(out_); }

 private:
  std::string out_;
};

// Reads the fields of one line, separated by single spaces, from the front.
class LineReader {
 public:
  explicit LineReader(std::string_view rest) : rest_(rest) {}

  std::string_view word() {
    const std::size_t space = rest_.find(' ');
    const std::string_view w = rest_.substr(0, space);
    rest_ = space == std::string_view::npos ? std::string_view{} : rest_.substr(space + 1);
    // For "7 " the word is "7" and nothing remains, just as for "7" alone. This flag tells them
    // apart, so done() refuses the trailing blank.
    dangling_ = space != std::string_view::npos && rest_.empty();  // a blank with nothing after it
    // An empty word means a missing field or two spaces in a row.
    if (w.empty()) ok_ = false;
    return w;
  }

  int number(int lowest, int highest) {
    const std::string_view w = word();
    long value = 0;
    const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
    // The whole word must be digits with an optional minus: "12x" fails because parsing stops
    // before the x. A failure returns the lowest allowed value, so the enum casts in readTrace
    // still get a number in range.
    if (error != std::errc{} || end != w.data() + w.size() || value < lowest || value > highest) {
      ok_ = false;
      return lowest;
    }
    return static_cast<int>(value);
  }

  double moment() {
    const std::string_view w = word();
    std::uint64_t bits = 0;
    // Base 16 without a prefix, as LineWriter writes it; more than 64 bits is an error. The bits
    // are then copied into the double, so the value returns exactly.
    const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), bits, 16);
    if (error != std::errc{} || end != w.data() + w.size()) ok_ = false;
    double moment = 0;
    std::memcpy(&moment, &bits, sizeof moment);
    return moment;
  }

  MapPoint point() {
    // Checked before the casts below, which would otherwise turn 40000 into a different
    // coordinate.
    constexpr int low = std::numeric_limits<std::int16_t>::min();
    constexpr int high = std::numeric_limits<std::int16_t>::max();
    const int x = number(low, high);
    const int y = number(low, high);
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  }

  // The rest of the line, unescaped.
  std::string text() {
    std::string out;
    for (std::size_t i = 0; i < rest_.size(); ++i) {
      if (rest_[i] != '\\') {
        out += rest_[i];
        continue;
      }
      // A backslash at the very end yields a NUL character here, which is not the digit '0', so it
      // falls through to the failure branch.
      const char next = i + 1 < rest_.size() ? rest_[++i] : '\0';
      if (next == '\\') out += '\\';
      else if (next == 'n') out += '\n';
      else if (next == 'r') out += '\r';
      else if (next == '0') out += '\0';
      else ok_ = false;
    }
    rest_ = {};
    dangling_ = false;  // the blank before an empty text
    return out;
  }

  bool ok() const { return ok_; }
  // True only when every field read was good and nothing is left over, so extra fields make a line
  // malformed too.
  bool done() const { return ok_ && rest_.empty() && !dangling_; }
  bool more() const { return !rest_.empty(); }

 private:
  std::string_view rest_;
  bool ok_ = true;
  bool dangling_ = false;
};

}  // namespace

std::string traceText(const PlaybackTrace& trace) {
  LineWriter out;
  out.key(firstLine);
  out.end();
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"file", &trace.file}, {"player", &trace.player},        {"class", &trace.className}, {"why", &trace.why},
      {"map", &trace.map},   {"checksum", &trace.mapChecksum}, {"assists", &trace.assists}};
  for (const auto& [name, value] : texts) {
    out.key(name);
    out.text(*value);
    out.end();
  }
  out.key("verdict");
  out.number(static_cast<int>(trace.verdict));
  out.moment(trace.at);
  out.end();
  out.key("end");
  out.number(static_cast<int>(trace.end));
  out.end();
  // With no segments the line is the bare key, which the reader accepts as an empty outline.
  out.key("outline");
  for (const auto& [from, to] : trace.outline) {
    for (const int v : {from.x, from.y, to.x, to.y}) out.number(v);
  }
  out.end();
  for (const TracePlace& place : trace.places) {
    out.key("place");
    out.number(place.index);
    // The name comes last because a text runs to the end of its line and may contain spaces.
    out.text(place.name);
    out.end();
  }
  for (const TraceEvent& e : trace.events) {
    out.key(eventKinds.substr(static_cast<std::size_t>(e.kind), 1));
    out.moment(e.at);
    // This order is the one readTrace expects. A tone at 1.0 s, level 2, score 150, target 7,
    // point (10, -20), no flags, frequency 440 gives "t 3ff0000000000000 2 150 7 10 -20 0 0 440".
    for (const int v : {e.level, e.score, e.target, int{e.point.x}, int{e.point.y}, e.found, e.escape, e.frequency})
      out.number(v);
    out.end();
  }
  return std::move(out).take();
}

// On an error the trace holds whatever was read up to then, so the error must be tested before the
// trace is used.
TraceRead readTrace(std::string_view text) {
  TraceRead read;
  PlaybackTrace& trace = read.trace;
  constexpr int most = std::numeric_limits<int>::max();
  constexpr int least = std::numeric_limits<int>::min();
  std::size_t lineNumber = 0;
  bool sawFirst = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Every line, the last included, must end in a newline; this catches a text cut off midway.
    if (end == std::string_view::npos) {
      read.error = "the playback trace ends inside line " + std::to_string(lineNumber + 1);
      return read;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    ++lineNumber;
    if (!sawFirst) {
      if (line != firstLine) {
        read.error = "not a playback trace this program reads";
        return read;
      }
      sawFirst = true;
      continue;
    }
    LineReader in(line);
    const std::string_view key = in.word();
    if (key == "file") trace.file = in.text();
    else if (key == "player") trace.player = in.text();
    else if (key == "class") trace.className = in.text();
    else if (key == "why") trace.why = in.text();
    else if (key == "map") trace.map = in.text();
    else if (key == "checksum") trace.mapChecksum = in.text();
    else if (key == "assists") trace.assists = in.text();
    else if (key == "verdict") {
      trace.verdict = static_cast<Verdict>(in.number(0, lastVerdict));
      trace.at = in.moment();
    } else if (key == "end") {
      trace.end = static_cast<TraceRunEnd>(in.number(0, lastRunEnd));
    } else if (key == "outline") {
      // Takes four numbers a turn. A count that is not a multiple of four leaves a point without
      // its number, which clears ok() and makes the line malformed.
      while (in.more() && in.ok()) {
        const MapPoint from = in.point();
        const MapPoint to = in.point();
        trace.outline.emplace_back(from, to);
      }
    } else if (key == "place") {
      const int index = in.number(least, most);
      trace.places.push_back({index, in.text()});
    } else if (key.size() == 1 && eventKinds.find(key[0]) != std::string_view::npos) {
      TraceEvent e;
      e.kind = static_cast<TraceEventKind>(eventKinds.find(key[0]));
      e.at = in.moment();
      e.level = in.number(least, most);
      e.score = in.number(least, most);
      e.target = in.number(least, most);
      e.point = in.point();
      e.found = in.number(least, most);
      e.escape = in.number(least, most);
      e.frequency = in.number(least, most);
      trace.events.push_back(e);
    } else {
      read.error = "the playback trace has an unknown line " + std::to_string(lineNumber);
      return read;
    }
    // The branches above store values without testing them; this one check covers them all before
    // the next line is read.
    if (!in.done()) {
      read.error = "the playback trace has a malformed line " + std::to_string(lineNumber);
      return read;
    }
  }
  // Reached with no first line only when the text was empty.
  if (!sawFirst) read.error = "not a playback trace this program reads";
  return read;
}

}  // namespace zed
