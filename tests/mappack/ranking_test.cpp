/*
 * Checks how places are spread over ten levels and which of them are kept. levelSizes divides a
 * count in the built-in proportions; selectPlaces drops places that cannot be shown, orders the
 * others by population and gives them levels. The selection tests use square land and an identity
 * projection, so longitude is x and latitude is y in map units and a row's numbers show directly
 * where it lands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "mapdata/gazetteer.h"
#include "mappack/place_selection.h"

namespace zed::mappack {
namespace {

TEST(Ranking, TheBuiltInNumberOfPlacesGetsTheBuiltInLevelTable) {
  const std::array<int, 10> sizes = levelSizes(807);
  for (int level = 0; level < 10; ++level) EXPECT_EQ(sizes[level], levelCounts[level]) << "level " << level + 1;
}

TEST(Ranking, OtherSizesKeepTheShapeAndUseEveryPlace) {
  for (const int count : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 24, 100, 172, 536, 20000}) {
    const std::array<int, 10> sizes = levelSizes(count);
    EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0), count) << count;
    // Level 1 gets at least two places whenever the list has that many, even where its share would
    // round to fewer.
    EXPECT_GE(sizes[0], std::min(count, 2)) << count;
    for (const int size : sizes) EXPECT_GE(size, 0) << count;
    int upTo = 0, builtinUpTo = 0;
    for (int level = 0; level < 10; ++level) {
      upTo += sizes[level];
      builtinUpTo += levelCounts[level];
      // Each level's play set is the built-in share of the places, to the nearest place.
      if (count >= 24) {
        // Running totals are compared, so rounding errors cannot add up over the levels. The bound
        // starts at 24 because level 1's share is then 24 * 51 / 807 = 1.52, within half a place
        // of its minimum of 2. At 23 it is 1.45, and the minimum alone would exceed the bound.
        EXPECT_NEAR(upTo, static_cast<double>(count) * builtinUpTo / 807, 0.5) << count;
      }
    }
  }
}

// A teacher's first small file: every count of places is ranked within the places kept.
TEST(Ranking, AFewPlacesAreRankedWithinTheList) {
  GeosContext geos;
  Geometry land = own(geos, GEOSGeom_createRectangle_r(geos.get(), 0, 0, 1000, 1000), "land");
  const Projection identity = [](double latitude, double longitude) { return UnitPoint{longitude, latitude}; };
  // The places lie 50 units apart in both directions and their populations fall with i, so none is
  // dropped and the selection keeps the list's order.
  for (int count = 0; count <= 9; ++count) {
    PlaceList list;
    for (int i = 0; i < count; ++i)
      list.rows.push_back({i + 2, "P" + std::to_string(i), 100.0 + i * 50, 100.0 + i * 50, std::nullopt, 1000 - i});
    const Selection selection = selectPlaces(geos, *land, identity, list, {});
    ASSERT_EQ(selection.places.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_GE(selection.places[i].level, 1) << count;
      EXPECT_LE(selection.places[i].level, 10) << count;
      if (i < 2) {
        EXPECT_EQ(selection.places[i].level, 1) << count;
      }
    }
  }
}

TEST(Ranking, TheLargestPlacesComeFirstAndEqualOnesKeepTheFileOrder) {
  GeosContext geos;
  Geometry land = own(geos, GEOSGeom_createRectangle_r(geos.get(), 0, 0, 1000, 1000), "land");
  PlaceList list;
  // The grid has six columns with steps of 25 units, which keeps the places clear of each other.
  // The populations 0, 100 and 200 each occur ten times, so the order within a group shows how
  // ties are handled.
  for (int i = 0; i < 30; ++i) {
    list.rows.push_back(
        {i + 2, "P" + std::to_string(i), 10.0 + (i % 6) * 25, 10.0 + (i / 6) * 25, std::nullopt, (i % 3) * 100});
  }
  const Projection identity = [](double latitude, double longitude) { return UnitPoint{longitude, latitude}; };
  const Selection selection = selectPlaces(geos, *land, identity, list, {});
  ASSERT_EQ(selection.places.size(), 30u);
  EXPECT_TRUE(selection.rejected.empty());
  // Population 200 (rows 2, 5, 8, ...) first, in file order; level 1 gets round(30 * 51 / 807) = 2.
  EXPECT_EQ(selection.places[0].name, "P2");
  EXPECT_EQ(selection.places[1].name, "P5");
  EXPECT_EQ(selection.places[0].level, 1);
  EXPECT_EQ(selection.places[1].level, 1);
  EXPECT_EQ(selection.places[2].level, 2);
  // P27 is the last row with population 0, since 27 % 3 = 0, and so it closes the list.
  EXPECT_EQ(selection.places.back().name, "P27");
  EXPECT_EQ(selection.places.back().level, 10);
}

TEST(Ranking, PlacesOutsideOnTopOrNamedTwiceAreLeftOutWithTheirLines) {
  GeosContext geos;
  Geometry land = own(geos, GEOSGeom_createRectangle_r(geos.get(), 0, 0, 100, 100), "land");
  PlaceList list;
  // The land ends at 100. Buiten at x = 102 is refused, while Kust at 100.8 is near enough to
  // stay. Bovenop lies one unit from Groot in each direction and is dropped. Naast lies one unit
  // from Bovenop but two from Groot and is kept, so a dropped place does not block others. The
  // name groot differs from Groot only in case.
  list.rows = {{2, "Groot", 50, 50, std::nullopt, 900},   {3, "Buiten", 50, 102, std::nullopt, 800},
               {4, "Kust", 50, 100.8, std::nullopt, 700}, {5, "Bovenop", 51, 51, std::nullopt, 600},
               {6, "groot", 10, 10, std::nullopt, 500},   {7, "Naast", 52, 52, std::nullopt, 400}};
  const Projection identity = [](double latitude, double longitude) { return UnitPoint{longitude, latitude}; };
  const Selection selection = selectPlaces(geos, *land, identity, list, {});
  std::vector<std::string> kept;
  for (const PackPlace& p : selection.places) kept.push_back(p.name);
  EXPECT_EQ(kept, (std::vector<std::string>{"Groot", "Kust", "Naast"}));
  ASSERT_EQ(selection.rejected.size(), 3u);
  EXPECT_EQ(selection.rejected[0].line, 3);
  EXPECT_NE(selection.rejected[0].reason.find("outside the outline"), std::string::npos);
  EXPECT_EQ(selection.rejected[1].line, 5);
  EXPECT_NE(selection.rejected[1].reason.find("on top of \"Groot\" (line 2)"), std::string::npos);
  EXPECT_EQ(selection.rejected[2].line, 6);
  EXPECT_NE(selection.rejected[2].reason.find("taken by the place of line 2"), std::string::npos);
}

}  // namespace
}  // namespace zed::mappack
