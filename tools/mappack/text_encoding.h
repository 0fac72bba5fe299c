#pragma once
// A teacher's text file as UTF-8, whatever a spreadsheet saved it as: UTF-8 with or
// without a byte order mark, or Windows-1252 (a spreadsheet's plain "CSV" in Western
// Europe). Any other encoding is refused, named where it can be, with how to save the
// file as UTF-8: a row is never lost for its encoding.
#include <string>
#include <string_view>

namespace zed::mappack {

struct DecodedText {
  std::string text;      // UTF-8, without a byte order mark
  std::string encoding;  // "UTF-8" or "Windows-1252"
};

// Throws std::invalid_argument saying what the file is and how to save it as UTF-8.
DecodedText decodeText(std::string_view bytes);

// How to save a spreadsheet as UTF-8 CSV, for messages.
extern const char* const saveAsUtf8Advice;

}  // namespace zed::mappack
