#pragma once
// The descriptive lines of a recording's text header (`player`, `class`): read here, as
// the playback ignores them, and made safe to show (one line, valid UTF-8, short).
#include <optional>
#include <string>
#include <string_view>

namespace zed {

// The most characters a pupil's name or class keeps; longer ones are cut.
inline constexpr std::size_t longestPersonField = 60;

// The value of the first header line named `name` ("name VALUE"), cleaned as below; none
// when the header has no such line or the bytes hold no header.
std::optional<std::string> headerLineValue(std::string_view bytes, std::string_view name);

// The format number on the first line ("ZEDIVIDUD RECORDING F"); none when it is not there.
std::optional<long> headerFormat(std::string_view bytes);

// A typed name made fit for a header line and a table: control characters and malformed
// UTF-8 dropped, blanks at both ends trimmed, blanks inside kept single, at most
// longestPersonField characters.
std::string cleanPersonField(std::string_view typed);

// The header line "name VALUE\n" for a cleaned, non-empty value; "" otherwise.
std::string personHeaderLine(std::string_view name, std::string_view typed);

}  // namespace zed
