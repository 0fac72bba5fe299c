// The map of a session: a pack loaded whole or refused with one line, the built-in
// map's names as recordings and the page have always given them, and a recording
// played only on the map it was made on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "hosts/common/recording/recording_format.h"
#include "session/map_load.h"

namespace zed {
namespace {

std::string header(std::string_view map) {
  return "ZEDIVIDUD RECORDING 1\nprogram 0.9.0\ndisplay cga\nmap " + std::string(map) + "\nstart 1000\n\n";
}

MapPack packNamed(std::string name, std::string checksum) {
  MapPack pack;
  pack.name = std::move(name);
  pack.checksum = std::move(checksum);
  return pack;
}

TEST(SessionMap, TheBuiltInMapKeepsItsNames) {
  // What recordings hold and what the page's map() shows, byte for byte.
  const RecordedMap recorded = recordedMap(nullptr);
  EXPECT_EQ(recorded.name, "builtin");
  EXPECT_EQ(recorded.checksum, "00000000");
  const ShownMap shown = shownMap(nullptr);
  EXPECT_EQ(shown.name, "Nederland");
  EXPECT_EQ(shown.checksum, "builtin");

  const MapPack belgium = packNamed("Belgi\x89", "fnv1a64:00000000000000ab");
  EXPECT_EQ(recordedMap(&belgium).name, "Belgi\x89");  // name bytes, as the pack has them
  EXPECT_EQ(shownMap(&belgium).name, "Belgi\xC3\xAB");
  EXPECT_EQ(shownMap(&belgium).checksum, "fnv1a64:00000000000000ab");
}

TEST(SessionMap, APackIsLoadedWholeOrRefusedWithOneLine) {
  const std::string packs = std::string(ZEDIVIDUD_SOURCE_DIR) + "/data/packs/";
  const MapLoad good = loadMapPack(packs + "belgie.zmap");
  ASSERT_TRUE(good.pack) << good.error;
  EXPECT_EQ(good.pack->checksum.rfind("fnv1a64:", 0), 0u);

  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {"/no/such.zmap", "cannot read /no/such.zmap: No such file or directory"},
      {"/dev/zero", "/dev/zero: the file is larger than 1048576 bytes, the most it may have"},
      {packs + "README.md", packs + "README.md:1: the first line must be"},
  };
  for (const Case& c : cases) {
    const MapLoad load = loadMapPack(c.path);
    EXPECT_FALSE(load.pack) << c.path;
    EXPECT_EQ(load.error.rfind(c.error, 0), 0u) << c.path << ": " << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
  }
  EXPECT_EQ(mapPackFrom("mine.zmap", "").error.rfind("mine.zmap", 0), 0u);
}

TEST(SessionMap, ARecordingPlaysOnlyOnTheMapItWasMadeOn) {
  const MapPack noordHolland = packNamed("Noord Holland", "fnv1a64:00000000000000ab");
  const MapPack other = packNamed("Noord Holland", "fnv1a64:00000000000000cd");
  struct Case {
    const char* map;        // the header's map field
    const MapPack* loaded;  // the map loaded for playback (none: the built-in map)
    const char* refusal;    // "" when it plays
  };
  const Case cases[] = {
      {"builtin 00000000", nullptr, ""},
      {"Noord Holland fnv1a64:00000000000000ab", &noordHolland, ""},
      {"builtin 00000000", &noordHolland, "play it without --map"},
      {"Noord Holland fnv1a64:00000000000000ab", nullptr, "made on the map pack \"Noord Holland\""},
      {"Noord Holland fnv1a64:00000000000000ab", &other, "play it with --map and that pack"},
      {"Belgi\x89 fnv1a64:00000000000000ab", nullptr, "made on the map pack \"Belgi\xC3\xAB\""},
  };
  for (const Case& c : cases) {
    const RecordingRead read = readRecording(header(c.map));
    ASSERT_TRUE(read.recording) << c.map << ": " << read.error;
    const std::string refusal = mapRefusal(read.recording->header, c.loaded);
    if (std::string_view(c.refusal).empty()) EXPECT_EQ(refusal, "") << c.map;
    else EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.map << ": " << refusal;
  }
}

}  // namespace
}  // namespace zed
