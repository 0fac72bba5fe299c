#pragma once
// The generated source file that holds the built-in data rows.
#include <string>
#include <vector>

namespace zed::tool {

struct SourceRow {
  std::string text;     // the stored row
  std::string comment;  // shown after it, may be empty
};

struct RowGroup {
  std::string heading;  // a comment line before the group
  std::vector<SourceRow> rows;
};

// A place row: a blank, the quoted name, blanks up to the comma at character 28, then
// the latitude (DDMM) and the longitude (DMM); 36 characters in all.
std::string placeRow(const std::string& name, int latitude, int longitude);

// The C++ source: one string literal per row, and builtInDataRows() returning them.
std::string rowsSource(const std::vector<RowGroup>& groups);

}  // namespace zed::tool
