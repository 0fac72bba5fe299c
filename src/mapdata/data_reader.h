#pragma once
// The built-in data rows, read as one sequence of values through a single read
// position that passes from the end of one row to the start of the next.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zed {

// The rows in stored order: the outline values first, then the 807 place rows.
std::span<const std::string_view> builtInDataRows();

class DataReader {
 public:
  explicit DataReader(std::span<const std::string_view> rows = builtInDataRows()) : rows_(rows) {}
  // The next value as a number (a degree-minute value).
  std::int16_t readNumber();
  // The next value as a text: the characters between its double quotes, exactly.
  std::string readText();
  // Row index and character position of the read position.
  std::size_t row() const { return row_; }
  std::size_t column() const { return column_; }

 private:
  std::span<const std::string_view> rows_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

}  // namespace zed
