#include "mapdata/data_reader.h"

#include <limits>

namespace zed {

// The position of the first character from `at` on that is not a blank.
std::size_t DataReader::pastBlanks(std::string_view row, std::size_t at) {
  while (at < row.size() && row[at] == ' ') ++at;
  return at;
}

void DataReader::endValue(std::string_view row, std::size_t at) {
  at = pastBlanks(row, at);
  if (at < row.size()) {
    if (row[at] != ',') {
      column_ = at;
      fail("a comma expected after the value");
    }
    ++at;
  }
  // A row ends without a comma; the next value is the first of the next row.
  if (at >= row.size()) {
    ++row_;
    at = 0;
  }
  column_ = at;
}

void DataReader::fail(std::string_view what) const {
  std::string message = "data row " + std::to_string(row_ + 1);
  if (!atEnd()) message += ", column " + std::to_string(column_ + 1) + " (\"" + std::string(current()) + "\")";
  throw DataError(message + ": " + std::string(what));
}

std::int16_t DataReader::readNumber() {
  if (atEnd()) fail("no more values");
  // The row and the position are held in locals while the value is read.
  const std::string_view r = current();
  std::size_t at = pastBlanks(r, column_);
  const std::size_t first = at;
  long value = 0;
  while (at < r.size() && r[at] >= '0' && r[at] <= '9') {
    value = value * 10 + (r[at] - '0');
    if (value > std::numeric_limits<std::int16_t>::max()) {
      column_ = at;
      fail("the number is too large");
    }
    ++at;
  }
  if (at == first) {
    column_ = at;
    fail("a number expected");
  }
  endValue(r, at);
  return static_cast<std::int16_t>(value);
}

std::string DataReader::readText() {
  if (atEnd()) fail("no more values");
  const std::string_view r = current();
  const std::size_t open = pastBlanks(r, column_);
  if (open >= r.size() || r[open] != '"') {
    column_ = open;
    fail("a quoted text expected");
  }
  const std::size_t close = r.find('"', open + 1);
  if (close == std::string_view::npos) {
    column_ = open;
    fail("the closing quote is missing");
  }
  std::string text(r.substr(open + 1, close - open - 1));
  endValue(r, close + 1);
  return text;
}

}  // namespace zed
