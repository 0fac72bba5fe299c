#include <gtest/gtest.h>

#include <stdexcept>

#include "mappack/places_csv.h"

namespace zed::mappack {
namespace {

TEST(PlacesCsv, ReadsQuotedFieldsCrlfAndColumnsInAnyOrder) {
  const PlaceList list = parsePlaces(
      "\xEF\xBB\xBFPopulation,Name,extra,Longitude,Latitude\r\n"
      "1200,\"Dorp, aan \"\"zee\"\"\",x,5.25,52.5\r\n"
      "\r\n"
      "800,Liège,y,5.57,50.63\r\n");
  ASSERT_TRUE(list.rejected.empty());
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[0].name, "Dorp, aan \"zee\"");
  EXPECT_EQ(list.rows[0].line, 2);
  EXPECT_DOUBLE_EQ(list.rows[0].latitude, 52.5);
  EXPECT_DOUBLE_EQ(list.rows[0].longitude, 5.25);
  EXPECT_EQ(list.rows[0].population, 1200);
  EXPECT_EQ(list.rows[1].name, "Liège");
  EXPECT_EQ(list.rows[1].line, 4);  // the blank line counts
  EXPECT_FALSE(list.hasLevels);
}

TEST(PlacesCsv, RejectsEachBadRowWithItsLineAndReason) {
  struct Case {
    const char* row;
    const char* reason;
  };
  const Case cases[] = {
      {"Kapot,52.x,5.3,3", "latitude \"52.x\" is not a number"},
      {"Noord,91,5.3,3", "latitude \"91\" is not a number of degrees from -90 to 90"},
      {"Oost,52,181,3", "longitude \"181\" is not a number"},
      {"Leeg,52,5,", "population \"\" is not a whole number"},
      {"Min,52,5,-4", "population \"-4\" is not a whole number"},
      {",52,5,3", "the name is empty"},
      {"Gdańsk,52,5,3", "holds U+0144"},
      {"Ryazan\xE2\x80\x99,52,5,3", "holds U+2019"},
      {"Heel erg lange naam van een dorp,52,5,3", "has 32 characters; at most 25 fit"},
      {"Bad\xFF,52,5,3", "is not UTF-8"},
      {"Kort,52", "has 2 fields, the header 4"},
      {"\"Open,52,5,3", "a quoted field is not closed"},
  };
  for (const Case& c : cases) {
    const PlaceList list =
        parsePlaces(std::string("name,latitude,longitude,population\nGoed,52,5,1\n") + c.row + "\n");
    ASSERT_EQ(list.rows.size(), 1u) << c.row;
    ASSERT_EQ(list.rejected.size(), 1u) << c.row;
    EXPECT_EQ(list.rejected[0].line, 3) << c.row;
    EXPECT_NE(list.rejected[0].reason.find(c.reason), std::string::npos) << c.row << ": " << list.rejected[0].reason;
  }
}

TEST(PlacesCsv, ALevelColumnDecidesAndMustBeOneToTen) {
  const PlaceList list = parsePlaces("name,latitude,longitude,level\nA,52,5,1\nB,52,5,10\nC,52,5,11\nD,52,5,0\n");
  EXPECT_TRUE(list.hasLevels);
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[1].level, 10);
  ASSERT_EQ(list.rejected.size(), 2u);
  EXPECT_EQ(list.rejected[0].line, 4);
  EXPECT_NE(list.rejected[0].reason.find("level \"11\""), std::string::npos);
}

TEST(PlacesCsv, AHeaderWithoutTheNeededColumnsIsRefusedWhole) {
  for (const char* text : {"naam,lat,lon,population\nA,52,5,1\n", "name,latitude,longitude\nA,52,5\n", "",
                           "\nname,latitude,longitude,level\n", "name,name,latitude,longitude,level\n"}) {
    EXPECT_THROW(parsePlaces(text), std::invalid_argument) << text;
  }
}

TEST(PlacesCsv, QuotedFieldsAreCutAtSixtyCharacters) {
  const std::string quoted = quoteField(std::string(100, 'x'));
  EXPECT_EQ(quoted, "\"" + std::string(60, 'x') + "...\"");
}

}  // namespace
}  // namespace zed::mappack
