/*
 * Parses the text of a map pack line by line into an outline, places grouped by level, and
 * credits, then proves that no level can leave the game without a next target. The first problem
 * met is thrown as a Fault from wherever it is found, and parseMapPack turns it into a returned
 * error. The order of places matters beyond the parser: findStuckLevel takes the places of levels
 * 1 to n as a prefix of the list, so parse joins the level groups before calling it.
 */
#include "mapdata/map_pack.h"

#include <algorithm>
#include <charconv>

#include "machine/code_page.h"
#include "machine/quoted_field.h"
#include "mapdata/far_enough.h"

namespace zed {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The line without its comment: from a '#' at its start or after a blank.
std::string_view withoutComment(std::string_view line) {
  // A '#' inside a word stays part of the text, so "A#1" is kept whole while "A #1" is cut after
  // the blank.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
  return line;
}

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t at = i;
    const char32_t c = nextCharacter(s, i);
    // The decoder's replacement character marks a bad sequence unless the text really spells
    // U+FFFD with its own three bytes, which is valid.
    if (c == 0xFFFD && s.substr(at, i - at) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

// Counts decoded characters rather than bytes, so accented letters do not use up a credit line's
// limit faster.
std::size_t characterCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) nextCharacter(s, i);
  return count;
}

std::string pointText(MapPoint p) {
  std::string text = "(";
  text += std::to_string(p.x);
  text += ", ";
  text += std::to_string(p.y);
  return text += ")";
}

// The first word of a text and the rest after its blanks.
std::pair<std::string_view, std::string_view> splitWord(std::string_view s) {
  // Either part may be empty, and both are views into s. Callers chain the calls and detect
  // missing words by an empty result.
  std::size_t end = 0;
  while (end < s.size() && !isBlank(s[end])) ++end;
  std::size_t rest = end;
  while (rest < s.size() && isBlank(s[rest])) ++rest;
  return {s.substr(0, end), s.substr(rest)};
}

// At most seven characters are accepted, so the value cannot overflow an int. The whole text must
// be consumed: "12x" is refused, while a leading minus sign passes here and is left to the range
// checks.
std::optional<int> wholeNumber(std::string_view s) {
  if (s.empty() || s.size() > 7) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

bool inMapArea(int x, int y) {
  return x >= mapAreaLeft && x <= mapAreaRight && y >= mapAreaBottom && y <= mapAreaTop;
}

// Carries an error out of the nested readers; it is caught in parseMapPack and does not leave this
// source.
struct Fault {
  PackError error;
};

[[noreturn]] void fail(int line, std::string message) { throw Fault{{line, std::move(message)}}; }

// A point "X Y" in the map area.
MapPoint readPoint(int line, std::string_view xText, std::string_view yText, std::string_view whole) {
  const auto x = wholeNumber(xText), y = wholeNumber(yText);
  if (!x || !y) fail(line, "expected a point \"X Y\" in map units, not " + quotedField(whole));
  // The range is checked on the int values, before they are narrowed to 16 bits; narrowing first
  // could wrap a far-off number into the map area.
  if (!inMapArea(*x, *y))
    fail(line, "point (" + std::to_string(*x) + ", " + std::to_string(*y) + ") lies outside the map area (X " +
                   std::to_string(mapAreaLeft) + " to " + std::to_string(mapAreaRight) + ", Y " +
                   std::to_string(mapAreaBottom) + " to " + std::to_string(mapAreaTop) + ")");
  return {static_cast<std::int16_t>(*x), static_cast<std::int16_t>(*y)};
}

// A name as the game holds it: name bytes (code page 850), checked against the fonts and the
// cells it must fit.
std::string readName(int line, std::string_view text, std::size_t maxLength, std::string_view what) {
  if (text.empty()) fail(line, std::string(what) + " has no name");
  std::string bytes;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = nextCharacter(text, i);
    // This test has to precede the dereference of nameByte below, which needs a character that has
    // a byte.
    if (!isNameCharacter(c))
      fail(line, "the name " + quotedField(text) + " holds " + quotedField(text.substr(at, i - at)) +
                     ", which the game's fonts do not draw");
    bytes += static_cast<char>(*nameByte(c));
  }
  // Each character has become one byte, so the byte count is the number of characters.
  if (bytes.size() > maxLength)
    fail(line, "the name " + quotedField(text) + " has " + std::to_string(bytes.size()) + " characters; at most " +
                   std::to_string(maxLength) + " fit");
  return bytes;
}

std::string readCredit(int line, std::string_view text, std::string_view keyword) {
  if (text.empty()) fail(line, "a " + std::string(keyword) + " line without text");
  // The cast to unsigned keeps the bytes of multi-byte characters, 0x80 and up, from comparing as
  // negative and being refused as control characters. The tab is the one control character let
  // through.
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') fail(line, "the line holds a control character");
  if (characterCount(text) > creditLineMaxLength)
    fail(line, "the " + std::string(keyword) + " line has more than " + std::to_string(creditLineMaxLength) +
                   " characters");
  return std::string(text);
}

struct OpenRing {
  int line = 0;           // of its "ring" line
  std::size_t first = 0;  // index of its first point in the outline
};

void closeRing(MapPack& pack, const OpenRing& ring) {
  const std::size_t points = pack.outline.size() - ring.first;
  const std::string which = "the ring that begins on line " + std::to_string(ring.line);
  // A triangle takes four points, its three corners and the first one again. Failing here also
  // ensures that the ring has points before the first and last are fetched.
  if (points < 4)
    fail(ring.line,
         which + " has " + std::to_string(points) + " points; a ring needs at least 3 corners and its closing point");
  const MapPoint first = pack.outline[ring.first], last = pack.outline.back();
  if (!(first == last))
    fail(ring.line,
         which + " is not closed: its last point " + pointText(last) + " differs from its first " + pointText(first));
  // The closing point stays in the outline, which lets outlineSegments draw the last side without
  // a special case. The start is stored counted from 0.
  pack.ringStarts.push_back(static_cast<int>(ring.first));
}

// Used inside a ring, where a keyword means that the end line was forgotten, a clearer message
// than one about a malformed point.
bool isKeyword(std::string_view word) {
  return word == "name" || word == "source" || word == "licence" || word == "ring" || word == "place" ||
         word == "end";
}

MapPack parse(std::string_view bytes) {
  if (bytes.size() > mapPackMaxBytes)
    fail(0, "the file is larger than " + std::to_string(mapPackMaxBytes) + " bytes, the most it may have");
  // A UTF-8 byte order mark is dropped, as it would otherwise make the first line differ from the
  // format line.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);

  MapPack pack;
  // Place lines may come in any level order; they are collected per level and joined at the end.
  std::array<std::vector<PackPlace>, levelCount> byLevel;
  std::size_t placeTotal = 0;
  std::optional<OpenRing> ring;
  bool named = false;
  int lineNumber = 0;
  std::size_t at = 0;
  // The second condition sends an empty file through the loop once, so it fails on the missing
  // format line instead of passing without a first line.
  while (at < bytes.size() || lineNumber == 0) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    // After a last line without a newline this lies one past the size, which ends the loop.
    at = end + 1;
    ++lineNumber;
    // Lines ending in CR LF are accepted as well as those ending in LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Checked on the full line, so a comment must be valid UTF-8 too.
    if (!validUtf8(line)) fail(lineNumber, "the line is not valid UTF-8 (save the file as UTF-8)");
    const std::string_view content = trimmed(withoutComment(line));

    if (lineNumber == 1) {
      if (content != mapPackFormatLine)
        fail(1,
             "the first line must be \"" + std::string(mapPackFormatLine) + "\", not " + quotedField(trimmed(line)));
      continue;
    }
    if (content.empty()) continue;
    const auto [word, rest] = splitWord(content);

    // While a ring is open, a line that is not blank or a comment must be a point or the end line.
    // For "440 5300" the word is the x text and the first word of the rest is the y text.
    if (ring) {
      if (word == "end" && rest.empty()) {
        closeRing(pack, *ring);
        ring.reset();
        continue;
      }
      if (isKeyword(word))
        fail(lineNumber, "the ring that begins on line " + std::to_string(ring->line) + " has no end line");
      const auto [yText, more] = splitWord(rest);
      if (!more.empty()) fail(lineNumber, "expected a point \"X Y\" in map units, not " + quotedField(content));
      pack.outline.push_back(readPoint(lineNumber, word, yText, content));
      if (pack.outline.size() > static_cast<std::size_t>(mapPackMaxOutlinePoints))
        fail(lineNumber, "more than " + std::to_string(mapPackMaxOutlinePoints) + " outline points");
      continue;
    }

    if (word == "name") {
      if (named) fail(lineNumber, "a second name line");
      pack.name = readName(lineNumber, rest, regionNameMaxLength, "the region");
      named = true;
    } else if (word == "source") {
      pack.sources.push_back(readCredit(lineNumber, rest, word));
    } else if (word == "licence") {
      pack.licences.push_back(readCredit(lineNumber, rest, word));
    } else if (word == "ring") {
      if (!rest.empty()) fail(lineNumber, "a ring line holds nothing else; its points follow one a line");
      // The present size of the outline is the index its first point will get.
      ring = OpenRing{lineNumber, pack.outline.size()};
    } else if (word == "end") {
      fail(lineNumber, "an end line without a ring");
    } else if (word == "place") {
      const auto [levelText, afterLevel] = splitWord(rest);
      const auto [xText, afterX] = splitWord(afterLevel);
      const auto [yText, nameText] = splitWord(afterX);
      // An empty y text means that fewer than three words follow "place". A line that lacks just
      // the name passes here and is reported by readName.
      if (yText.empty()) fail(lineNumber, "expected \"place LEVEL X Y NAME\", not " + quotedField(content));
      const auto level = wholeNumber(levelText);
      if (!level || *level < 1 || *level > levelCount)
        fail(lineNumber, "level " + quotedField(levelText) + " must be a whole number from 1 to 10");
      PackPlace place;
      place.point = readPoint(lineNumber, xText, yText, xText.empty() ? content : afterLevel);
      place.name = readName(lineNumber, nameText, placeNameMaxLength, "the place");
      place.level = *level;
      place.line = lineNumber;
      if (++placeTotal > static_cast<std::size_t>(mapPackMaxPlaces))
        fail(lineNumber, "more than " + std::to_string(mapPackMaxPlaces) + " places");
      byLevel[static_cast<std::size_t>(*level - 1)].push_back(std::move(place));
    } else {
      fail(lineNumber, "unknown line " + quotedField(content) + "; expected name, source, licence, ring or place");
    }
  }
  // A ring still open at the end of the file is reported at the line where it began, not at the
  // last line.
  if (ring) fail(ring->line, "the ring that begins on line " + std::to_string(ring->line) + " has no end line");
  if (!named) fail(0, "no name line: a map pack needs the region's name");
  if (pack.ringStarts.empty()) fail(0, "no ring: a map pack needs an outline");
  if (byLevel[0].empty()) fail(0, "no place of level 1: level 1 needs at least one place");

  pack.places.reserve(placeTotal);
  for (std::size_t l = 0; l < byLevel.size(); ++l) {
    // The groups are joined from level 1 up, keeping file order within a level. The counts are
    // taken before the places are moved out.
    pack.levelCounts[l] = static_cast<std::int16_t>(byLevel[l].size());
    for (PackPlace& place : byLevel[l]) pack.places.push_back(std::move(place));
  }
  // This needs the joined places and all level counts, so it comes last.
  if (const auto stuck = findStuckLevel(pack)) throw Fault{*stuck};
  return pack;
}

// The places of one play set sorted by x, with the lowest and highest y of every
// prefix and every suffix: whether some place lies far enough from a point is then two
// binary searches.
class FarEnoughIndex {
 public:
  explicit FarEnoughIndex(std::vector<MapPoint> points) : points_(std::move(points)) {
    std::sort(points_.begin(), points_.end(), [](MapPoint a, MapPoint b) { return a.x < b.x; });
    const std::size_t n = points_.size();
    prefixLow_.resize(n), prefixHigh_.resize(n), suffixLow_.resize(n), suffixHigh_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      // Entry i of the prefix arrays covers places 0 to i, and entry i of the suffix arrays covers
      // i to the end. Each is built from its neighbour, so one pass in each direction is enough.
      prefixLow_[i] = i == 0 ? points_[i].y : std::min(prefixLow_[i - 1], points_[i].y);
      prefixHigh_[i] = i == 0 ? points_[i].y : std::max(prefixHigh_[i - 1], points_[i].y);
    }
    for (std::size_t i = n; i-- > 0;) {
      suffixLow_[i] = i + 1 == n ? points_[i].y : std::min(suffixLow_[i + 1], points_[i].y);
      suffixHigh_[i] = i + 1 == n ? points_[i].y : std::max(suffixHigh_[i + 1], points_[i].y);
    }
  }

  // On either side the extremes of y suffice: if neither the highest nor the lowest is more than
  // 20 away, no place between them is. With p at (100, 200), a place at (121, 221) counts, while
  // (120, 221) does not because its x differs by exactly 20. An empty set gives false.
  bool anyFarFrom(MapPoint p) const {
    const auto byX = [](MapPoint a, int x) { return a.x < x; };
    // Places east of p by more than the separation: the first index past p.x + 20.
    const auto east = std::upper_bound(points_.begin(), points_.end(), p.x + minimumSeparation,
                                       [](int x, MapPoint a) { return x < a.x; });
    if (east != points_.end()) {
      const std::size_t i = static_cast<std::size_t>(east - points_.begin());
      if (suffixHigh_[i] > p.y + minimumSeparation || suffixLow_[i] < p.y - minimumSeparation) return true;
    }
    // Places west of p by more than the separation: those before the first at p.x - 20.
    const auto west = std::lower_bound(points_.begin(), points_.end(), p.x - minimumSeparation, byX);
    if (west != points_.begin()) {
      // The place just before the found one is the last that is far enough west, and its prefix
      // holds all the others.
      const std::size_t i = static_cast<std::size_t>(west - points_.begin()) - 1;
      if (prefixHigh_[i] > p.y + minimumSeparation || prefixLow_[i] < p.y - minimumSeparation) return true;
    }
    return false;
  }

 private:
  std::vector<MapPoint> points_;
  std::vector<std::int16_t> prefixLow_, prefixHigh_, suffixLow_, suffixHigh_;
};

}  // namespace

// Checks, for each distinct play set, the start point and then every place in it as a possible
// previous target. The pack's places must already be sorted by level. The first failure is
// returned, the lowest level first.
std::optional<PackError> findStuckLevel(const MapPack& pack) {
  std::size_t inPlay = 0;
  for (int level = 1; level <= levelCount; ++level) {
    const std::size_t added = static_cast<std::size_t>(pack.levelCounts[static_cast<std::size_t>(level - 1)]);
    // Level 1 is not skipped even when empty, so an empty set is reported as having no place far
    // from the start point.
    if (added == 0 && level > 1) continue;  // the same play set as the level below
    inPlay += added;
    std::vector<MapPoint> points;
    points.reserve(inPlay);
    for (std::size_t i = 0; i < inPlay; ++i) points.push_back(pack.places[i].point);
    const FarEnoughIndex index(std::move(points));
    const std::string prefix = "level " + std::to_string(level) + ": no ";
    const std::string set = " of levels 1 to " + std::to_string(level) + " lies more than " +
                            std::to_string(minimumSeparation) + " map units from ";
    if (!index.anyFarFrom(startPoint))
      return PackError{0, prefix + "place" + set + "the start point " + pointText(startPoint) + " on both axes"};
    for (std::size_t i = 0; i < inPlay; ++i) {
      const PackPlace& place = pack.places[i];
      // The place is in the index itself, but its distance from itself is 0, so it can never count
      // as its own successor.
      if (!index.anyFarFrom(place.point))
        return PackError{place.line, prefix + "other place" + set + quotedField(utf8FromName(place.name)) + " " +
                                         pointText(place.point) + " on both axes"};
    }
  }
  return std::nullopt;
}

// Problems in the text come back as a result without a pack; other exceptions, such as running out
// of memory, pass through.
PackResult parseMapPack(std::string_view bytes) {
  try {
    MapPack pack = parse(bytes);
    // Taken over the bytes as given, including any byte order mark, comments and line endings, so
    // a change in those alone gives another checksum.
    pack.checksum = mapChecksum(bytes);
    return {std::move(pack), {}};
  } catch (const Fault& fault) {
    return {std::nullopt, fault.error};
  }
}

std::string packErrorText(std::string_view fileName, const PackError& error) {
  std::string out(fileName);
  if (error.line > 0) {
    out += ':';
    out += std::to_string(error.line);
  }
  out += ": ";
  return out += error.message;
}

// 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64 in
// unsigned arithmetic. The cast keeps bytes from 0x80 up from being sign-extended where char is
// signed, so platforms agree.
std::string mapChecksum(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  std::string out = "fnv1a64:";
  // Sixteen digits are written from the highest four bits down, leading zeros included, so the
  // text has a fixed length.
  for (int shift = 60; shift >= 0; shift -= 4) out += "0123456789abcdef"[(hash >> shift) & 0xF];
  return out;
}

}  // namespace zed
