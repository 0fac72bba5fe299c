// The place table and the level table, as loaded from the built-in rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "mapdata/gazetteer.h"
#include "mapdata/land.h"
#include "support/loading_screen.h"

namespace zed {
namespace {

using testing::LoadedMap;

// One expected place, given twice: as the degree-minute figures and as the map units they turn
// into. Latitude goes with y and longitude with x. For Amsterdam 5222 is 52 degrees 22 minutes, so
// 5200 + 22 * 5/3 = 5236.67, rounded to 5237; 453 gives 400 + 53 * 5/3 = 488.33, rounded to 488.
struct PlaceCase {
  int index;
  const char* name;
  int latitude, longitude;  // stored
  int y, x;                 // map units
};

// Checks the loaded table against the map units, then converts the stored figures again on their
// own. If only the table lines fail, loading or the order of the rows is at fault; if the last two
// fail, it is the conversion or the expected figures. Indexes are place numbers counted from 1,
// and the helper does not check them, so a case must stay within 1 to placeCount.
void expectPlaces(const Gazetteer& g, std::initializer_list<PlaceCase> cases) {
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(g.name[c.index], c.name) << c.index;
    EXPECT_EQ(g.latitude[c.index], c.y) << c.name;
    EXPECT_EQ(g.longitude[c.index], c.x) << c.name;
    EXPECT_EQ(degreeMinuteToMapUnits(static_cast<std::int16_t>(c.latitude)), c.y) << c.name;
    EXPECT_EQ(degreeMinuteToMapUnits(static_cast<std::int16_t>(c.longitude)), c.x) << c.name;
  }
}

// These are all 51 places of level 1, in place number order. A row added, dropped or moved among
// them shifts the numbers that follow, so one slip in the data shows up as a run of failures.
TEST(Gazetteer, LevelOnePlaces) {
  const LoadedMap m;
  expectPlaces(m.map.places, {
                                 {1, "Amsterdam", 5222, 453, 5237, 488},
                                 {2, "Rotterdam", 5155, 428, 5192, 447},
                                 {3, "'s-Gravenhage", 5204, 418, 5207, 430},
                                 {4, "Utrecht", 5206, 507, 5210, 512},
                                 {5, "Eindhoven", 5127, 528, 5145, 547},
                                 {6, "Groningen", 5313, 633, 5322, 655},
                                 {7, "Haarlem", 5223, 437, 5238, 462},
                                 {8, "Tilburg", 5133, 505, 5155, 508},
                                 {9, "Nijmegen", 5150, 552, 5183, 587},
                                 {10, "Arnhem", 5159, 555, 5198, 592},
                                 {11, "Enschede", 5213, 653, 5222, 688},
                                 {12, "Breda", 5136, 447, 5160, 478},
                                 {13, "Apeldoorn", 5212, 557, 5220, 595},
                                 {14, "Maastricht", 5051, 542, 5085, 570},
                                 {15, "Dordrecht", 5149, 440, 5182, 467},
                                 {16, "Leiden", 5210, 429, 5217, 448},
                                 {17, "Delft", 5201, 422, 5202, 437},
                                 {18, "Leeuwarden", 5312, 547, 5320, 578},
                                 {19, "Zoetermeer", 5203, 430, 5205, 450},
                                 {20, "Amersfoort", 5209, 523, 5215, 538},
                                 {21, "'s-Hertogenbosch", 5141, 518, 5168, 530},
                                 {22, "Vlaardingen", 5155, 420, 5192, 433},
                                 {23, "Hilversum", 5213, 511, 5222, 518},
                                 {24, "Alkmaar", 5238, 445, 5263, 475},
                                 {25, "Schiedam", 5155, 425, 5192, 442},
                                 {26, "Zwolle", 5231, 605, 5252, 608},
                                 {27, "Heerlen", 5053, 558, 5088, 597},
                                 {28, "Zaandam", 5227, 450, 5245, 483},
                                 {29, "Hengelo (Ov.)", 5216, 648, 5227, 680},
                                 {30, "Almere", 5220, 513, 5233, 522},
                                 {31, "Amstelveen", 5218, 452, 5230, 487},
                                 {32, "Gouda", 5201, 443, 5202, 472},
                                 {33, "Deventer", 5215, 610, 5225, 617},
                                 {34, "Lelystad", 5231, 529, 5252, 548},
                                 {35, "Spijkenisse", 5151, 420, 5185, 433},
                                 {36, "Almelo", 5221, 640, 5235, 667},
                                 {37, "Capelle a/d IJssel", 5156, 436, 5193, 460},
                                 {38, "Roosendaal", 5132, 428, 5153, 447},
                                 {39, "Purmerend", 5231, 457, 5252, 495},
                                 {40, "Alphen a/d Rijn", 5208, 440, 5213, 467},
                                 {41, "Emmen", 5247, 653, 5278, 688},
                                 {42, "Rijswijk (ZH.)", 5203, 420, 5205, 433},
                                 {43, "Nieuwegein", 5201, 505, 5202, 508},
                                 {44, "Ede", 5202, 540, 5203, 567},
                                 {45, "Helmond", 5129, 540, 5148, 567},
                                 {46, "Den Helder", 5257, 445, 5295, 475},
                                 {47, "Zeist", 5205, 515, 5208, 525},
                                 {48, "Assen", 5259, 633, 5298, 655},
                                 {49, "Oss", 5146, 532, 5177, 553},
                                 {50, "Voorburg", 5204, 422, 5207, 437},
                                 {51, "Hoorn (NH.)", 5239, 504, 5265, 507},
                             });
}

// Picks the rows most likely to show a slip. Numbers 150 and 279 have the longest names. Vaals and
// Eijsden are the southernmost (y 5078), Uithuizen and Uithuizermeeden the northernmost (y 5340),
// Sluis the westernmost (x 340) and BellingWolde the easternmost (x 717). Some pairs share a
// point, two names have a capital in the middle, and 807 is the highest place number.
TEST(Gazetteer, RowsAtTheLimitsAndPeculiarities) {
  const LoadedMap m;
  expectPlaces(m.map.places, {
                                 {150, "Nieuwerkerk a/d IJssel", 5158, 436, 5197, 460},
                                 {279, "Hardinxveld-Giessendam", 5150, 451, 5183, 485},
                                 {289, "Vaals", 5047, 601, 5078, 602},
                                 {365, "Eelde", 5308, 634, 5313, 657},
                                 {411, "Ouderkerk a/d Amstel", 5218, 454, 5230, 490},
                                 {417, "Eijsden", 5047, 542, 5078, 570},
                                 {424, "Paterswolde", 5308, 634, 5313, 657},
                                 {434, "Zuid Scharwoude", 5242, 449, 5270, 482},
                                 {438, "Wildervank", 5304, 657, 5307, 695},
                                 {455, "Uithuizen", 5324, 640, 5340, 667},
                                 {477, "Nieuwe Pekela", 5304, 657, 5307, 695},
                                 {498, "Ouderkerk a/d IJssel", 5156, 438, 5193, 463},
                                 {500, "Noord Scharwoude", 5242, 449, 5270, 482},
                                 {634, "BellingWolde", 5307, 710, 5312, 717},
                                 {686, "ZuidBroek", 5310, 651, 5317, 685},
                                 {728, "Uithuizermeeden", 5324, 643, 5340, 672},
                                 {731, "Sluis", 5118, 324, 5130, 340},
                                 {807, "Aardenburg", 5117, 326, 5128, 343},
                             });
}

// The length is written out as a number beside the text, so a changed name whose literal was
// changed to match is still noticed when its length differs. Apostrophes, slashes, blanks and
// capitals inside a word all count as characters of the name.
TEST(Gazetteer, NamesKeepEveryCharacterBetweenTheQuotes) {
  const LoadedMap m;
  const struct {
    int index;
    const char* name;
    std::size_t length;
  } cases[] = {
      {1, "Amsterdam", 9},          {150, "Nieuwerkerk a/d IJssel", 22}, {279, "Hardinxveld-Giessendam", 22},
      {21, "'s-Hertogenbosch", 16}, {634, "BellingWolde", 12},           {686, "ZuidBroek", 9},
      {451, "'t Harde", 8},         {52, "Bergen op Zoom", 14},          {44, "Ede", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(m.map.places.name[c.index], c.name);
    EXPECT_EQ(m.map.places.name[c.index].size(), c.length) << c.name;
  }
  std::size_t longest = 0;
  // Place numbers start at 1, so the loop does too. The maximum of 22 is reached by numbers 150
  // and 279; a longer name added to the data fails here even if no case above lists it.
  for (int i = 1; i <= placeCount; ++i) longest = std::max(longest, m.map.places.name[i].size());
  EXPECT_EQ(longest, 22u);
}

// Folds each name to lower case and puts it in a set; insert reports false in its second member
// when the folded name is already there. Two names that differ only in capitals, such as
// "ZuidBroek" and "Zuidbroek", would therefore fail.
TEST(Gazetteer, NoTwoNamesAreEqualIgnoringCase) {
  const LoadedMap m;
  std::set<std::string> seen;
  for (int i = 1; i <= placeCount; ++i) {
    // A copy, because the fold works in place and the table has to keep its capitals for the
    // failure message.
    std::string folded = m.map.places.name[i];
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can give.
    std::ranges::transform(folded, folded.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(seen.insert(folded).second) << m.map.places.name[i];
  }
}

// Eelde and Paterswolde both lie at (657, 5313), the two Scharwoudes at (482, 5270), and
// Wildervank and Nieuwe Pekela at (695, 5307). A point alone therefore does not identify a place,
// and code that looks a place up by its point has to allow for two answers.
TEST(Gazetteer, ThreePairsShareAPoint) {
  const LoadedMap m;
  const Gazetteer& g = m.map.places;
  const std::pair<int, int> pairs[] = {{365, 424}, {434, 500}, {438, 477}};
  for (const auto& [a, b] : pairs) EXPECT_EQ(g.point(a), g.point(b)) << g.name[a] << " and " << g.name[b];
}

TEST(Gazetteer, EveryPlaceLiesOnLandAndWithinTheCursorRange) {
  const LoadedMap m;
  const Gazetteer& g = m.map.places;
  for (int i = 1; i <= placeCount; ++i) {
    const MapPoint p = g.point(i);
    // landRing gives the number of a ring that holds the point, and 0 when none does, which is why
    // 0 stands for water here.
    EXPECT_NE(landRing(m.map.outline, p), 0) << g.name[i] << " lies in the water";
    // The wide limits are the map area that map packs are also held to, X 331 to 739 and Y 5071 to
    // 5369.
    EXPECT_TRUE(p.x >= 331 && p.x <= 739 && p.y >= 5071 && p.y <= 5369) << g.name[i];
    // The tighter limits are the extent of the built-in places themselves, each bound touched by
    // at least one place. A new place beyond them fails here while it may still pass the line
    // above, which means the extent has to be widened, not that the place is off the map.
    EXPECT_TRUE(p.x >= 340 && p.x <= 717 && p.y >= 5078 && p.y <= 5340) << g.name[i];
  }
}

// Looks places up by name, not by number, so renumbering the table does not disturb the test.
// onRing also accepts a point up to one unit outside the line, which a coastal place can need once
// its position is rounded to whole units.
TEST(Gazetteer, PlacesOnTheSmallerRingsLieOnThem) {
  const LoadedMap m;
  const struct {
    int ring;
    std::set<std::string> names;
  } rings[] = {
      {7, {"Den Burg"}},
      {6, {"Almere", "Lelystad", "Dronten", "Swifterbant", "Biddinghuizen", "Zeewolde"}},
      {3, {"Middelharnis", "Ouddorp", "Oude Tonge", "Dirksland", "Stellendam", "Ooltgensplaat"}},
      {4, {"Zierikzee", "Burgh", "Bruinisse"}},
      {5,
       {"Hulst", "Axel", "Oostburg", "Sas van Gent", "Sluiskil", "Hoek", "Sluis", "Sint Jansteen", "Kloosterzande",
        "Zaamslag", "Koewacht", "Aardenburg", "Terneuzen", "Breskens"}},
  };
  std::size_t found = 0;
  for (int i = 1; i <= placeCount; ++i)
    for (const auto& r : rings)
      if (r.names.contains(m.map.places.name[i])) {
        // Counts the matches, since a name in the lists that is in no row would otherwise be
        // passed over in silence.
        ++found;
        EXPECT_TRUE(onRing(m.map.outline, r.ring, m.map.places.point(i))) << m.map.places.name[i];
      }
  // The lists hold 1 + 6 + 6 + 3 + 14 = 30 names, and each must have been met once. Adding a name
  // to a list means raising this figure too.
  EXPECT_EQ(found, 30u);
}

// Levels add up: playing a level brings in its own places and those of the levels below it. Level
// 2 has 87 of its own, so 51 + 87 = 138 are in play, and the last total, 807, is the whole table.
TEST(LevelTable, CountsAndPlacesInPlay) {
  const LoadedMap m;
  const int counts[] = {51, 87, 85, 83, 85, 79, 92, 76, 85, 84};
  const int inPlay[] = {51, 138, 223, 306, 391, 470, 562, 638, 723, 807};
  for (int level = 1; level <= levelCount; ++level) {
    // Levels count from 1 in the table, while the expected arrays count from 0, hence level - 1.
    EXPECT_EQ(m.map.levels.count[level], counts[level - 1]) << level;
    EXPECT_EQ(levelPlaceCount(m.map.levels, level), inPlay[level - 1]) << level;
  }
  // The border between levels 1 and 2: with 51 places in level 1, number 51 must be its last and
  // 52 the first of level 2. This ties the counts to the numbering, which the sums alone would not
  // do.
  EXPECT_EQ(m.map.places.name[51], "Hoorn (NH.)");
  EXPECT_EQ(m.map.places.name[52], "Bergen op Zoom");
}

}  // namespace
}  // namespace zed
