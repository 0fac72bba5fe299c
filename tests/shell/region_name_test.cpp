// A map pack's region name in the texts of the loading, title and instructions screens:
// centred where the built-in name stands, from the shortest name to the longest that
// fits, and its source rows and places loaded instead of the built-in ones.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "mapdata/map_pack.h"
#include "support/display_probe.h"
#include "support/program_run.h"

namespace zed::testing {
namespace {

std::string packNamed(const std::string& name) {
  return "ZEDIVIDUD-MAP 1\nname " + name +
         "\nring\n450 5100\n660 5100\n660 5300\n450 5100\nend\n"
         "place 1 480 5150 Noord\nplace 1 630 5250 Zuid\n";
}

struct Placement {
  std::string name;
  int loadingColumn;  // of the name in capitals in the loading screen's first box
  int titleColumn;    // of "Topografie van " and the name
};

// The built-in name's length gives the built-in columns; the longest name fills the
// title frame's interior, columns 25 to 56.
const Placement placements[] = {
    {"Nederland", 11, 29},        {"Ei", 15, 33},
    {"Drenthe", 12, 30},          {"Noord-Brabant-Zuid", 0, 0},  // 18 characters: refused by the loader
    {"Zuid-Hollandse Ei", 7, 25},
};

TEST(RegionName, IsCentredWhereTheBuiltInNameStands) {
  for (const Placement& p : placements) {
    const PackResult read = parseMapPack(packNamed(p.name));
    if (p.loadingColumn == 0) {
      EXPECT_FALSE(read.pack) << p.name;
      continue;
    }
    ASSERT_TRUE(read.pack) << read.error.message;
    ProgramRun run;
    run.program.pack = &*read.pack;
    std::optional<Framebuffer> loaded, title, instructions;
    run.program.hooks.loaded = [&](const Program& program) { loaded = program.screen.display(); };
    run.host.at(1.5, [&] { title = run.host.display(); });
    run.host.typeKey(2, "2");
    run.host.at(3, [&] { instructions = run.host.display(); });
    run.runUntil(3.5);
    ASSERT_TRUE(loaded && title && instructions);

    std::string capitals = p.name;
    for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int length = static_cast<int>(p.name.size());
    EXPECT_EQ(textAt(*loaded, 4, p.loadingColumn - 1, length + 2), " " + capitals + " ") << p.name;
    EXPECT_EQ(textAt(*title, 9, p.titleColumn, 15 + length), "Topografie van " + p.name) << p.name;
    EXPECT_EQ(textAt(*instructions, 1, 3, length), capitals) << p.name;
    EXPECT_EQ(textAt(*instructions, 7, 6, 44 + length), "mogelijk plaatsen op de kaart van " + p.name + " aanwijst.");
  }
}

TEST(RegionName, ThePackReplacesTheBuiltInTables) {
  const PackResult read = parseMapPack(packNamed("Ei"));
  ASSERT_TRUE(read.pack);
  ProgramRun run;
  run.program.pack = &*read.pack;
  run.runUntil(1);
  const MapData& map = run.program.map;
  EXPECT_EQ(map.outline.size(), 4);
  EXPECT_EQ(map.outline.starts, std::vector<int>{1});
  EXPECT_EQ(map.places.size(), 2);
  EXPECT_EQ(map.places.name[1], "Noord");
  EXPECT_EQ(map.places.point(2), (MapPoint{630, 5250}));
  EXPECT_EQ(levelPlaceCount(map.levels, 10), 2);
  EXPECT_EQ(map.regionName, "Ei");
  EXPECT_EQ(map.checksum, read.pack->checksum);
}

}  // namespace
}  // namespace zed::testing
