/*
 * Cleans the personal fields of a recording's header, writes them as lines, and reads such lines
 * and the format number back from the recording's first bytes. cleanPersonField() serves both
 * directions, so a value from a file edited by hand obeys the same rules as a typed one.
 */
#include "session/header_lines.h"

#include "hosts/common/recording/recording_format.h"
#include "machine/code_page.h"

namespace zed {

namespace {

// The header ends by the first empty line, and within this many bytes.
constexpr std::size_t headerLimit = 4096;

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

}  // namespace

std::string cleanPersonField(std::string_view typed) {
  std::string out;
  std::size_t characters = 0;
  bool pendingBlank = false;
  for (std::size_t i = 0; i < typed.size() && characters < longestPersonField;) {
    const char32_t c = nextCharacter(typed, i);
    if (isBlank(c)) {
      // A blank is only noted here and written once a further character is kept: leading blanks
      // vanish and a run of them becomes one space.
      pendingBlank = !out.empty();
      continue;
    }
    // Control characters (C0, DEL, C1), line and paragraph separators and U+FFFD (a
    // malformed byte) have no place in a name.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || c == 0xFFFD) continue;
    if (pendingBlank) {
      out += ' ';
      ++characters;
      pendingBlank = false;
      if (characters == longestPersonField) break;
    }
    appendUtf8(out, c);
    ++characters;
  }
  return out;
}

// Cleaning drops line feeds, so a typed value cannot begin a header line of its own; a value with
// nothing left gives no line.
std::string personHeaderLine(std::string_view name, std::string_view typed) {
  const std::string value = cleanPersonField(typed);
  return value.empty() ? std::string() : std::string(name) + " " + value + "\n";
}

std::optional<std::string> headerLineValue(std::string_view bytes, std::string_view name) {
  std::string_view header = bytes.substr(0, headerLimit);
  if (!header.starts_with(recordingMagic)) return std::nullopt;
  std::size_t at = 0;
  while (at < header.size()) {
    const std::size_t end = header.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;  // the header was cut
    std::string_view line = header.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) return std::nullopt;  // the end of the header
    // A blank must follow the name, so a search for "class" passes over "classes 3". The first
    // matching line wins.
    if (line.size() > name.size() && line.starts_with(name) &&
        (line[name.size()] == ' ' || line[name.size()] == '\t'))
      return cleanPersonField(line.substr(name.size() + 1));
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<long> headerFormat(std::string_view bytes) {
  if (!bytes.starts_with(recordingMagic)) return std::nullopt;
  std::size_t at = recordingMagic.size();
  if (at >= bytes.size() || bytes[at] != ' ') return std::nullopt;
  ++at;
  long format = 0;
  std::size_t digits = 0;
  // Nine digits fit a 32-bit long without overflow; further ones are left unread.
  for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && digits < 9; ++at, ++digits)
    format = format * 10 + (bytes[at] - '0');
  if (digits == 0) return std::nullopt;
  return format;
}

}  // namespace zed
