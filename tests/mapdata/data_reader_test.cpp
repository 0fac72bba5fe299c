// One read position through all the data rows.
#include <gtest/gtest.h>

#include <array>

#include "mapdata/border_outline.h"
#include "mapdata/data_reader.h"

namespace zed {
namespace {

TEST(DataReader, ReadsValuesAcrossRowsInOrder) {
  const std::array<std::string_view, 3> rows = {" 5258,447,12", " 7", R"( "Den Burg"  ,5303,448)"};
  DataReader reader(rows);
  EXPECT_EQ(reader.readNumber(), 5258);
  EXPECT_EQ(reader.readNumber(), 447);
  EXPECT_EQ(reader.readNumber(), 12);
  EXPECT_EQ(reader.row(), 1u);  // the end of a row moves the position to the next row
  EXPECT_EQ(reader.column(), 0u);
  EXPECT_EQ(reader.readNumber(), 7);
  EXPECT_EQ(reader.readText(), "Den Burg");
  EXPECT_EQ(reader.readNumber(), 5303);
  EXPECT_EQ(reader.readNumber(), 448);
  EXPECT_TRUE(reader.atEnd());
}

TEST(DataReader, TextKeepsEveryCharacterBetweenTheQuotes) {
  const std::array<std::string_view, 1> rows = {R"( " 's-Hertogenbosch a/d (x.) "    ,1)"};
  DataReader reader(rows);
  EXPECT_EQ(reader.readText(), " 's-Hertogenbosch a/d (x.) ");
  EXPECT_EQ(reader.readNumber(), 1);
}

TEST(DataReader, RefusesWhatIsNotThere) {
  const struct {
    std::string_view row;
    bool text;  // read a text (else a number)
  } cases[] = {
      {R"( "Ede",5202)", false},   // a text where a number is due
      {" 5202,540", true},         // a number where a text is due
      {R"( "Ede,5202)", true},     // no closing quote
      {R"( "Ede" x,5202)", true},  // something between the quote and the comma
      {" 52a2", false},            // not a number
      {" 99999", false},           // beyond 16 bits
      {" ,5", false},              // an empty value
  };
  for (const auto& c : cases) {
    const std::array<std::string_view, 1> rows = {c.row};
    DataReader reader(rows);
    EXPECT_THROW(c.text ? (void)reader.readText() : (void)reader.readNumber(), DataError) << c.row;
  }
  DataReader empty(std::span<const std::string_view>{});
  EXPECT_THROW(empty.readNumber(), DataError);
}

TEST(DataReader, TheOutlineEndsWhereThePlaceRowsBegin) {
  DataReader reader;
  BorderOutline outline;
  readBorderOutline(reader, outline);
  EXPECT_EQ(reader.column(), 0u);
  EXPECT_EQ(builtInDataRows()[reader.row()], R"( "Aardenburg"              ,5117,326)");
  EXPECT_EQ(builtInDataRows().size() - reader.row(), 807u);
}

}  // namespace
}  // namespace zed
