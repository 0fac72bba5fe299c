/*
 * Builds JSON text by appending to a string, for a single text and for a flat array of
 * coordinates.
 */
#include "session/json_text.h"

namespace zed {

std::string jsonString(std::string_view text) {
  static constexpr std::string_view hex = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    // Unsigned, because a UTF-8 byte such as 0xC3 can be negative as a char and would then be
    // escaped as a control character.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string jsonOutline(const std::vector<std::pair<MapPoint, MapPoint>>& segments) {
  std::string json = "[";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto& [from, to] = segments[i];
    json += (i > 0 ? "," : "") + std::to_string(from.x) + "," + std::to_string(from.y) + "," + std::to_string(to.x) +
            "," + std::to_string(to.y);
  }
  return json + "]";
}

}  // namespace zed
