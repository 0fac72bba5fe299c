#pragma once
// The built-in data rows, read as one sequence of values through a single read
// position that passes from the end of one row to the start of the next.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zed {

// A read past the last value, or a value that is not of the kind asked for.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The rows in stored order: the outline values first, then the 807 place rows.
std::span<const std::string_view> builtInDataRows();

class DataReader {
 public:
  explicit DataReader(std::span<const std::string_view> rows = builtInDataRows()) : rows_(rows) {}
  // The next value as a number (a degree-minute value): decimal digits, blanks around
  // them allowed.
  std::int16_t readNumber();
  // The next value as a text: the characters between its double quotes, exactly;
  // blanks after the closing quote are skipped up to the comma.
  std::string readText();
  // True once every value has been read.
  bool atEnd() const { return row_ >= rows_.size(); }
  // Row index and character position of the read position.
  std::size_t row() const { return row_; }
  std::size_t column() const { return column_; }

 private:
  std::span<const std::string_view> rows_;
  std::string_view current() const { return rows_[row_]; }
  static std::size_t pastBlanks(std::string_view row, std::size_t at);
  // From `at` in the current row: past the comma, or on to the next row at the end of
  // this one.
  void endValue(std::string_view row, std::size_t at);
  [[noreturn]] void fail(std::string_view what) const;

  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

}  // namespace zed
