// Reading map packs: a good pack becomes the game's tables; every bad one is refused
// with its line and what is wrong.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "mapdata/map_pack.h"

namespace zed {
namespace {

// The example of the format's documentation: four places on a square island.
const std::string header = "ZEDIVIDUD-MAP 1\nname Voorbeeld\n";
const std::string island = "ring\n400 5100\n700 5100\n700 5300\n400 5300\n400 5100\nend\n";
// The places of each level sit at opposite corners, 200 units apart in x and 100 in y. That
// satisfies the rule that each place needs another one more than 20 units away on both axes; two
// places in one row or column would not.
const std::string towns =
    "place 1 450 5150 Noordhaven\nplace 1 650 5250 Zuiddorp\n"
    "place 2 450 5250 Oosterend\nplace 2 650 5150 Westerbroek\n";

// The comment after the source is dropped along with the blank before it. The outline has 5 points
// because the closing point is kept, and ringStarts holds the index in the outline where each ring
// begins. Level counts are indexed from 0 here, so levelCounts[0] is level 1.
TEST(MapPack, ReadsTheDocumentedExample) {
  const PackResult r = parseMapPack(header + "source hand-drawn # comment\nlicence CC0\n" + island + towns);
  // ASSERT, not EXPECT, because the lines below dereference the pack, which is empty when the text
  // was refused. The parser's message is printed so that the reason is visible.
  ASSERT_TRUE(r.pack) << r.error.message;
  const MapPack& p = *r.pack;
  EXPECT_EQ(p.name, "Voorbeeld");
  EXPECT_EQ(p.sources, std::vector<std::string>{"hand-drawn"});
  EXPECT_EQ(p.licences, std::vector<std::string>{"CC0"});
  EXPECT_EQ(p.outline.size(), 5u);
  EXPECT_EQ(p.ringStarts, std::vector<int>{0});
  ASSERT_EQ(p.places.size(), 4u);
  EXPECT_EQ(p.places[0].name, "Noordhaven");
  EXPECT_EQ(p.places[3].point, (MapPoint{650, 5150}));
  EXPECT_EQ(p.levelCounts[0], 2);
  EXPECT_EQ(p.levelCounts[1], 2);
  EXPECT_EQ(p.levelCounts[2], 0);
}

// The lines come in as C (level 3), A (1), B (2), A2 (1). Sorting by level must keep the file
// order within a level, so A stays before A2 and the result is A, A2, B, C.
TEST(MapPack, NumbersPlacesByLevelAndThenInFileOrder) {
  const PackResult r = parseMapPack(header + island +
                                    "place 3 550 5200 C\nplace 1 450 5150 A\nplace 2 650 5250 B\nplace 1 "
                                    "650 5250 A2\n");
  ASSERT_TRUE(r.pack) << r.error.message;
  std::string order;
  for (const PackPlace& p : r.pack->places) order += p.name + " ";
  EXPECT_EQ(order, "A A2 B C ");
}

TEST(MapPack, TakesLatin1LettersAsTheirNameBytes) {
  // The text begins with a UTF-8 byte order mark, and its first two lines end in CR LF while the
  // rest end in LF. The mark must be skipped or the first line would not match, and the CR dropped
  // or it would end up in the region's name.
  const PackResult r = parseMapPack("\xEF\xBB\xBFZEDIVIDUD-MAP 1\r\nname Li\xC3\xA8ge\r\n" + island +
                                    "place 1 450 5150 K\xC3\xB8"
                                    "ge\nplace 1 650 5250 M\xC3\xBCnster-\xC3\x89sch\xC3\x9F\n");
  ASSERT_TRUE(r.pack) << r.error.message;
  // Two bytes of UTF-8 become one name byte, here C3 A8 to 8A. Expected names are therefore
  // written as bytes, not as UTF-8 text.
  EXPECT_EQ(r.pack->name, "Li\x8Age");
  EXPECT_EQ(r.pack->places[0].name, "K\x9Bge");
  EXPECT_EQ(r.pack->places[1].name, "M\x81nster-\x90sch\xE1");
}

// A hash starts a comment only at the beginning of a word: "Noord#1" keeps it, while "Zuid #2"
// loses the hash, what follows and the blank before it.
TEST(MapPack, KeepsAHashInsideAWord) {
  const PackResult r = parseMapPack(header + island + "place 1 450 5150 Noord#1\nplace 1 650 5250 Zuid #2\n");
  ASSERT_TRUE(r.pack) << r.error.message;
  EXPECT_EQ(r.pack->places[0].name, "Noord#1");
  EXPECT_EQ(r.pack->places[1].name, "Zuid");
}

// The first two values are the standard results of 64-bit FNV-1a for no input, which is its
// starting value, and for "a". The pack's checksum is taken over the text as given, so even a
// changed comment gives another checksum.
TEST(MapPack, ChecksumIsTheFnv1aOfTheBytes) {
  EXPECT_EQ(mapChecksum(""), "fnv1a64:cbf29ce484222325");
  EXPECT_EQ(mapChecksum("a"), "fnv1a64:af63dc4c8601ec8c");
  const std::string text = header + island + towns;
  EXPECT_EQ(parseMapPack(text).pack->checksum, mapChecksum(text));
}

// One text that must be refused. The line counts from 1, and 0 means that the fault belongs to the
// file as a whole, such as a missing name or ring. The description also becomes part of the test's
// name.
struct BadPack {
  const char* what;
  std::string text;
  int line;
  const char* message;
};
// Shown by name in test listings, not as the bytes of the case.
void PrintTo(const BadPack& c, std::ostream* out) { *out << c.what; }

// Used with lengths one above a limit: 18 for a region name (17 fit) and 26 for a place name (25
// fit).
std::string longName(std::size_t n) { return std::string(n, 'a'); }

// The rows are built from header, island and towns, so they must stay below those strings: objects
// in one source file are initialized in order. An unclosed ring is reported at its own ring line,
// but a missing end at the line that interrupts it: ring on 3, points on 4 to 7, place on 8. At
// the end of the file it falls back to the ring line, 7. The text with \x01 is split before B,
// which would otherwise be read as a hex digit of the escape.
const BadPack badPacks[] = {
    {"empty file", "", 1, "the first line must be \"ZEDIVIDUD-MAP 1\", not \"\""},
    {"other format", "ZEDIVIDUD-MAP 2\n" + island + towns, 1,
     "the first line must be \"ZEDIVIDUD-MAP 1\", not \"ZEDIVIDUD-MAP 2\""},
    {"too large", std::string(mapPackMaxBytes + 1, '#'), 0,
     "the file is larger than 1048576 bytes, the most it may have"},
    {"not UTF-8", header + "source caf\xE9\n" + island + towns, 3,
     "the line is not valid UTF-8 (save the file as UTF-8)"},
    {"unknown keyword", header + "plaats 1 450 5150 A\n" + island + towns, 3,
     "unknown line \"plaats 1 450 5150 A\"; expected name, source, licence, ring or place"},
    {"no name", "ZEDIVIDUD-MAP 1\n" + island + towns, 0, "no name line: a map pack needs the region's name"},
    {"two names", header + "name Twee\n" + island + towns, 3, "a second name line"},
    {"empty region name", "ZEDIVIDUD-MAP 1\nname   # none\n" + island + towns, 2, "the region has no name"},
    {"region name too long", "ZEDIVIDUD-MAP 1\nname " + longName(18) + "\n" + island + towns, 2,
     "the name \"aaaaaaaaaaaaaaaaaa\" has 18 characters; at most 17 fit"},
    {"ring not closed", header + "ring\n400 5100\n700 5100\n700 5300\n400 5300\nend\n" + towns, 3,
     "the ring that begins on line 3 is not closed: its last point (400, 5300) differs from its first (400, 5100)"},
    {"ring of two corners", header + "ring\n400 5100\n700 5100\n400 5100\nend\n" + towns, 3,
     "the ring that begins on line 3 has 3 points; a ring needs at least 3 corners and its closing point"},
    {"ring without end", header + "ring\n400 5100\n700 5100\n700 5300\n400 5100\n" + towns, 8,
     "the ring that begins on line 3 has no end line"},
    {"ring without end at the end", header + towns + "ring\n400 5100\n700 5100\n", 7,
     "the ring that begins on line 7 has no end line"},
    {"end without ring", header + "end\n" + island + towns, 3, "an end line without a ring"},
    {"no ring", header + towns, 0, "no ring: a map pack needs an outline"},
    {"point not a number", header + "ring\n400 51OO\n", 4, "expected a point \"X Y\" in map units, not \"400 51OO\""},
    {"point with three numbers", header + "ring\n400 5100 7\n", 4,
     "expected a point \"X Y\" in map units, not \"400 5100 7\""},
    {"point east of the area", header + "ring\n740 5100\n", 4,
     "point (740, 5100) lies outside the map area (X 331 to 739, Y 5071 to 5369)"},
    {"point far out of range", header + "ring\n400 99999\n", 4,
     "point (400, 99999) lies outside the map area (X 331 to 739, Y 5071 to 5369)"},
    {"place south of the area", header + island + "place 1 450 5070 Laag\n", 10,
     "point (450, 5070) lies outside the map area (X 331 to 739, Y 5071 to 5369)"},
    {"place without name", header + island + "place 1 450 5150\n", 10, "the place has no name"},
    {"place missing fields", header + island + "place 1 450\n", 10,
     "expected \"place LEVEL X Y NAME\", not \"place 1 450\""},
    {"place name too long", header + island + "place 1 450 5150 " + longName(26) + "\n", 10,
     "the name \"aaaaaaaaaaaaaaaaaaaaaaaaaa\" has 26 characters; at most 25 fit"},
    {"letter the fonts lack", header + island + "place 1 450 5150 Bra\xC8\x99ov\n", 10,
     "the name \"Bra\xC8\x99ov\" holds \"\xC8\x99\", which the game's fonts do not draw"},
    {"control character in a name",
     header + island +
         "place 1 450 5150 A\x01"
         "B\n",
     10, "the name \"A\\x01B\" holds \"\\x01\", which the game's fonts do not draw"},
    {"level zero", header + island + "place 0 450 5150 A\n", 10, "level \"0\" must be a whole number from 1 to 10"},
    {"level eleven", header + island + "place 11 450 5150 A\n", 10,
     "level \"11\" must be a whole number from 1 to 10"},
    {"no level-1 place", header + island + "place 2 450 5150 A\nplace 2 650 5250 B\n", 0,
     "no place of level 1: level 1 needs at least one place"},
    {"long field quoted short", header + island + "place 1 450 5150 " + longName(70) + "\n", 10,
     "the name \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"... has 70 characters; at most 25 "
     "fit"},
    {"nothing far from the start point", header + island + "place 1 450 5150 A\nplace 1 460 5250 B\n", 0,
     "level 1: no place of levels 1 to 1 lies more than 20 map units from the start point (440, 5300) on both axes"},
    {"a place with nothing far from it", header + island + "place 1 650 5250 A\nplace 1 660 5150 B\n", 10,
     "level 1: no other place of levels 1 to 1 lies more than 20 map units from \"A\" (650, 5250) on both axes"},
    {"stuck only at a higher level",
     header + island + "place 1 450 5150 Noordhaven\nplace 1 650 5250 Zuiddorp\nplace 2 450 5250 Hoek\n", 12,
     "level 2: no other place of levels 1 to 2 lies more than 20 map units from \"Hoek\" (450, 5250) on both axes"},
};

class BadPacks : public ::testing::TestWithParam<BadPack> {};

// Runs once for each row of badPacks. The message is compared whole, so a change of wording in the
// parser has to be made in the table as well.
TEST_P(BadPacks, AreRefusedWithTheirLineAndReason) {
  const PackResult r = parseMapPack(GetParam().text);
  EXPECT_FALSE(r.pack);
  EXPECT_EQ(r.error.line, GetParam().line);
  EXPECT_EQ(r.error.message, GetParam().message);
}

// GoogleTest allows only letters, digits and underscores in these names, so other characters
// become underscores: "no level-1 place" turns into no_level_1_place. The names must also be
// unique, so two descriptions may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(MapPack, BadPacks, ::testing::ValuesIn(badPacks), [](const auto& info) {
  std::string name;
  for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST(MapPack, ErrorTextNamesTheFileAndTheLine) {
  EXPECT_EQ(packErrorText("a.zmap", {3, "bad"}), "a.zmap:3: bad");
  EXPECT_EQ(packErrorText("a.zmap", {0, "bad"}), "a.zmap: bad");
}

}  // namespace
}  // namespace zed
