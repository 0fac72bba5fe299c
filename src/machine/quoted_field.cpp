#include "machine/quoted_field.h"

namespace zed {

namespace {

// The bytes of the excerpt: all, or fewer than `longest` ending on a whole character.
std::size_t excerptLength(std::string_view field, std::size_t longest = longestQuote) {
  if (field.size() <= longest) return field.size();
  std::size_t length = longest;
  // Back to the start of a character (UTF-8 continuation bytes are 10xxxxxx).
  while (length > 0 && (static_cast<unsigned char>(field[length]) & 0xC0) == 0x80) --length;
  return length;
}

std::string shown(std::string_view text) {
  std::string result;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char hex[] = "0123456789ABCDEF";
      result += "\\x";
      result += hex[byte >> 4];
      result += hex[byte & 0xF];
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

std::string fieldExcerpt(std::string_view field, std::size_t longest) {
  const std::size_t length = excerptLength(field, longest);
  return shown(field.substr(0, length)) + (length < field.size() ? "..." : "");
}

std::string quotedField(std::string_view field) {
  const std::size_t length = excerptLength(field);
  return '"' + shown(field.substr(0, length)) + '"' + (length < field.size() ? "..." : "");
}

}  // namespace zed
