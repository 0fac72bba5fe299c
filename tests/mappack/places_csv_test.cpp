#include <gtest/gtest.h>

#include <stdexcept>

#include "mappack/places_csv.h"

namespace zed::mappack {
namespace {

// The byte order mark stands directly before the first column name and must not become part of it.
// In the quoted name the comma is text and each doubled quote stands for one, so the three quotes
// at the end are one literal quote and the closing one.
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
  // Several rows lie just past what is accepted, such as latitude 91 and a name of 32 characters
  // where 25 fit. The population 1.23 is refused because it does not read as grouped thousands,
  // while 1.200 is accepted in a later test. The quoted 52,5,1 reaches the latitude as one field
  // and fails there, not in the field count.
  const Case cases[] = {
      {"Kapot,52.x,5.3,3", "latitude \"52.x\" is not a number"},
      {"Noord,91,5.3,3", "latitude \"91\" is not a number of degrees from -90 to 90"},
      {"Oost,52,181,3", "longitude \"181\" is not a number"},
      {"Leeg,52,5,", "population \"\" is not a whole number"},
      {"Min,52,5,-4", "population \"-4\" is not a whole number"},
      {",52,5,3", "the name is empty"},
      {"Αθήνα,52,5,3", "holds \"Α\" (U+0391), a letter the game's fonts lack and have no near letter for"},
      {"Ku\xE2\x82\xAC,52,5,3", "holds \"€\" (U+20AC)"},
      {"Tab\tin,52,5,3", "holds (U+0009)"},
      {"Heel erg lange naam van een dorp,52,5,3", "has 32 characters; at most 25 fit"},
      {"Bad\xEF\xBF\xBD,52,5,3", "(U+FFFD), the mark of a letter lost before"},
      {"Kort,52", "has 2 fields, the header 4"},
      {"Groep,52,5,1.23", "population \"1.23\" is not a whole number"},
      {"Komma,\"52,5,1\",5,3", "latitude \"52,5,1\" is not a number"},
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

// The header has no population column, so a level column is enough by itself. Levels 1 and 10 are
// both accepted, while 0 and 11 just outside them are rejected.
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
  // The texts cover unknown column names, neither population nor level, an empty file, a lone byte
  // order mark, a blank line ahead of the header and a column named twice.
  for (const char* text :
       {"naam,lat,lon,population\nA,52,5,1\n", "name,latitude,longitude\nA,52,5\n", "", "\xEF\xBB\xBF",
        "\nname,latitude,longitude,level\n", "name,name,latitude,longitude,level\n"}) {
    EXPECT_THROW(parsePlaces(text), std::invalid_argument) << text;
  }
}

// What spreadsheets save: the separator from the header, decimal commas, grouped
// thousands, a byte order mark, Windows-1252.
TEST(PlacesCsv, ReadsTheFilesSpreadsheetsSave) {
  struct Case {
    const char* text;
    char separator;
    const char* encoding;
    const char* name;
    double latitude, longitude;
    std::int64_t population;
  };
  // Files separated by semicolons or tabs may use decimal commas. The byte A0 is a no-break space
  // in Windows-1252 and here groups thousands. Its literal is split because a hex escape takes in
  // every hex digit that follows, so 856 would become part of it. Quotes inside an unquoted field,
  // as in Den "Bosch", stay in the name.
  const Case cases[] = {
      {"name,latitude,longitude,population\nAa,52.25,5.5,1200\n", ',', "UTF-8", "Aa", 52.25, 5.5, 1200},
      {"name;latitude;longitude;population\r\nAa;52,25;5,5;1.200\r\n", ';', "UTF-8", "Aa", 52.25, 5.5, 1200},
      {"name\tlatitude\tlongitude\tpopulation\nAa\t52,25\t+5.5\t1 200\n", '\t', "UTF-8", "Aa", 52.25, 5.5, 1200},
      {"\xEF\xBB\xBFname;latitude;longitude;population\nZ\xC3\xBCrich;47,37;8,54;1.234.567\n", ';', "UTF-8", "Zürich",
       47.37, 8.54, 1234567},
      {"name,latitude,longitude,population\nGen\xE8ve,46.2,6.15,203\xA0"
       "856\n",
       ',', "Windows-1252", "Genève", 46.2, 6.15, 203856},
      {"name,latitude,longitude,population\n\"Dorp \"\"x\"\"\",52,5,\"1,200\"\n", ',', "UTF-8", "Dorp \"x\"", 52, 5,
       1200},
      {"name,latitude,longitude,population\nDen \"Bosch\",52,5,1\n", ',', "UTF-8", "Den \"Bosch\"", 52, 5, 1},
  };
  for (const Case& c : cases) {
    const PlaceList list = parsePlaces(c.text);
    ASSERT_EQ(list.rows.size(), 1u) << c.text;
    // The streamed message is evaluated only when the expectation fails, so rejected[0] is not
    // touched while the list is empty.
    EXPECT_TRUE(list.rejected.empty()) << c.text << ": " << list.rejected[0].reason;
    EXPECT_EQ(list.separator, c.separator) << c.text;
    EXPECT_EQ(list.encoding, c.encoding) << c.text;
    EXPECT_EQ(list.rows[0].name, c.name) << c.text;
    EXPECT_DOUBLE_EQ(list.rows[0].latitude, c.latitude) << c.text;
    EXPECT_DOUBLE_EQ(list.rows[0].longitude, c.longitude) << c.text;
    EXPECT_EQ(list.rows[0].population, c.population) << c.text;
  }
}

// A file that would lose rows for its encoding or a quote is refused whole, saying
// where and what to do.
TEST(PlacesCsv, RefusesWhatItCannotReadWhole) {
  struct Case {
    // A std::string can carry a NUL if it is built with an explicit length. The 34 bytes used
    // below are the 30 of the header line, then A, the NUL, a comma and a 5. The UTF-16 text is
    // built without a length and stops at its first NUL, so its mark and one letter must be enough
    // to recognise it.
    std::string text;
    const char* message;
  };
  // An unclosed quote is reported at the line where it opens. Byte B3 is a superscript three in
  // Windows-1252, which makes no sense between letters, and 81 has no character there. Byte FC
  // would be a valid ü, but the UTF-8 mark at the start of that file rules out the other encoding.
  const Case cases[] = {
      {"name,latitude,longitude,level\nA,52,5,1\n\"Open,52,5,3\nB,52,5,1\n",
       "line 3: a quoted field begins here and is never closed"},
      {"\xFF\xFEn\0a\0m\0e\0", "it is UTF-16 text"},
      {std::string("name,latitude,longitude,level\nA\0,52,5,1\n", 34), "line 2 holds a NUL byte"},
      {"name,latitude,longitude,level\nWroc\xB3"
       "aw,52,5,1\n",
       "line 2 is not UTF-8, and read as Windows-1252 it would hold \"c³a\""},
      {"name,latitude,longitude,level\nA\x81,52,5,1\n", "line 2 is neither UTF-8 nor Windows-1252 text"},
      {"\xEF\xBB\xBFname,latitude,longitude,level\nZ\xFCrich,52,5,1\n",
       "line 2 is not UTF-8, though the file begins with UTF-8's mark"},
      {"naam;breedte;lengte\nA;52;5\n",
       "read as separated by semicolons, it names \"naam\", \"breedte\", \"lengte\""},
  };
  for (const Case& c : cases) {
    try {
      parsePlaces(c.text);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.text << ": read";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.text << ": " << error.what();
    }
  }
}

TEST(PlacesCsv, LettersTheFontsLackBecomeTheNearestOrAreRefusedByChoice) {
  struct Case {
    const char* name;
    const char* written;  // nullptr: left out
  };
  // One letter may become two, as in Ĳ to IJ, and accents the fonts do have stay, as the ó in Łódź
  // and the à in Hà Nội.
  const Case cases[] = {
      {"Łódź", "Lódz"},        {"Győr", "Györ"},
      {"Wrocław", "Wroclaw"},  {"Constanța", "Constanta"},
      {"Hà Nội", "Hà Nôi"},    {"IJsselmonde", "IJsselmonde"},
      {"Ĳmuiden", "IJmuiden"}, {"’s-Hertogenbosch", "'s-Hertogenbosch"},
      {"Αθήνα", nullptr},      {"Москва", nullptr},
  };
  for (const bool nearest : {true, false}) {
    for (const Case& c : cases) {
      const PlaceList list =
          parsePlaces(std::string("name,latitude,longitude,level\n") + c.name + ",52,5,1\n", CsvRules{nearest});
      // IJsselmonde needs no change and so must be kept under both rules. With nearest off, a
      // changed name is rejected, but the reason still offers the spelling it would have had.
      const bool changed = c.written != nullptr && std::string(c.written) != c.name;
      if (c.written != nullptr && (nearest || !changed)) {
        ASSERT_EQ(list.rows.size(), 1u) << c.name;
        EXPECT_EQ(list.rows[0].name, c.written);
        EXPECT_EQ(list.letterChanges.names, changed ? 1 : 0) << c.name;
      } else {
        ASSERT_EQ(list.rejected.size(), 1u) << c.name;
        EXPECT_NE(list.rejected[0].reason.find("a letter the game's fonts lack"), std::string::npos) << c.name;
        if (changed)
          EXPECT_NE(list.rejected[0].reason.find(std::string("it is written \"") + c.written), std::string::npos)
              << list.rejected[0].reason;
      }
    }
  }
  // names counts places and letters counts occurrences. Łódź changes two letters but adds one
  // name, and together with Łask it brings Ł to 2.
  const PlaceList list = parsePlaces("name,latitude,longitude,level\nŁódź,52,5,1\nŁask,52,6,1\n");
  EXPECT_EQ(list.letterChanges.names, 2);
  EXPECT_EQ(list.letterChanges.letters.at("Ł"), (std::pair<std::string, int>{"L", 2}));
  EXPECT_EQ(list.letterChanges.letters.at("ź"), (std::pair<std::string, int>{"z", 1}));
}

// The limit applies to the text inside the quotes, so 100 characters come out as 60, three dots
// and two quotes, 65 in all.
TEST(PlacesCsv, QuotedFieldsAreCutAtSixtyCharacters) {
  const std::string quoted = quoteField(std::string(100, 'x'));
  EXPECT_EQ(quoted, "\"" + std::string(60, 'x') + "...\"");
}

}  // namespace
}  // namespace zed::mappack
