#pragma once
// How a message quotes a bad field given by the user: at most its first 60 characters
// (a field may be megabytes long), on one line.
#include <cstddef>
#include <string>
#include <string_view>

namespace zed {

constexpr std::size_t longestQuote = 60;

// The field's first longestQuote bytes (not cutting a UTF-8 character), control
// characters as \xNN, then "..." if there was more.
std::string fieldExcerpt(std::string_view field);
// The same, with the excerpt between `quote` characters and "..." after the closing one.
std::string quotedField(std::string_view field, char quote = '"');

}  // namespace zed
