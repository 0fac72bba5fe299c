#include "data_reader.h"

#include <limits>

namespace zed {

void DataReader::skipBlanks() {
  const std::string_view r = current();
  while (column_ < r.size() && r[column_] == ' ') ++column_;
}

void DataReader::endValue() {
  skipBlanks();
  const std::string_view r = current();
  if (column_ < r.size()) {
    if (r[column_] != ',') fail("a comma expected after the value");
    ++column_;
  }
  // A row ends without a comma; the next value is the first of the next row.
  if (column_ >= r.size()) {
    ++row_;
    column_ = 0;
  }
}

void DataReader::fail(std::string_view what) const {
  std::string message = "data row " + std::to_string(row_ + 1);
  if (!atEnd()) message += ", column " + std::to_string(column_ + 1) + " (\"" + std::string(current()) + "\")";
  throw DataError(message + ": " + std::string(what));
}

std::int16_t DataReader::readNumber() {
  if (atEnd()) fail("no more values");
  skipBlanks();
  const std::string_view r = current();
  long value = 0;
  std::size_t digits = 0;
  while (column_ < r.size() && r[column_] >= '0' && r[column_] <= '9') {
    value = value * 10 + (r[column_] - '0');
    if (value > std::numeric_limits<std::int16_t>::max()) fail("the number is too large");
    ++column_;
    ++digits;
  }
  if (digits == 0) fail("a number expected");
  endValue();
  return static_cast<std::int16_t>(value);
}

std::string DataReader::readText() {
  if (atEnd()) fail("no more values");
  skipBlanks();
  const std::string_view r = current();
  if (column_ >= r.size() || r[column_] != '"') fail("a quoted text expected");
  const std::size_t close = r.find('"', column_ + 1);
  if (close == std::string_view::npos) fail("the closing quote is missing");
  std::string text(r.substr(column_ + 1, close - column_ - 1));
  column_ = close + 1;
  endValue();
  return text;
}

}  // namespace zed
