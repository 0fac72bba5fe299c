#pragma once
// How a message quotes a bad field given by the user: at most its first 60 characters
// (a field may be megabytes long), on one line.
#include <cstddef>
#include <string>
#include <string_view>

namespace zed {

constexpr std::size_t longestQuote = 60;
// A file name is shown whole up to the longest path a system takes: a message that
// names the file it is about must let the user find it.
constexpr std::size_t longestFileName = 4096;

// The field's first longestQuote bytes (not cutting a UTF-8 character), control
// characters as \xNN, then "..." if there was more.
std::string fieldExcerpt(std::string_view field, std::size_t longest = longestQuote);
// A file name as given, for a message about the file: fieldExcerpt up to longestFileName.
inline std::string fileNameText(std::string_view name) { return fieldExcerpt(name, longestFileName); }
// The same between double quotes, with "..." after the closing one: how every message of
// the project quotes a field.
std::string quotedField(std::string_view field);

}  // namespace zed
