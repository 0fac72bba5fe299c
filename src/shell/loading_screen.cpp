/*
 * Draws the loading screen and fills the map that the game plays on. When a pack is present, its
 * name, sources, licences and checksum replace those in the map first, because the title is
 * written from the map. The outline and the places then come from the pack, or otherwise from one
 * shared DataReader.
 */
#include "game/program.h"
#include "machine/code_page.h"
#include "mapdata/border_outline.h"
#include "mapdata/data_reader.h"
#include "mapdata/gazetteer.h"
#include "shell/credits.h"
#include "shell/screen_keys.h"
#include "shell/startup.h"

namespace zed {

namespace {

// The region's name is centred in the first box: the built-in "NEDERLAND" starts at
// column 11.
void writeRegionTitle(Screen& screen, std::string_view name) {
  // The halving rounds down, so names of 9 and 10 characters both start at column 15 - 4 = 11.
  const int length = static_cast<int>(name.size());
  writeAt(screen, 4, 15 - (length - 1) / 2, upperCaseName(name));
}

}  // namespace

void showLoadingScreen(Program& program) {
  Screen& screen = program.screen;
  MapData& map = program.map;
  if (program.pack) {
    map.regionName = program.pack->name;
    map.sources = program.pack->sources;
    map.licences = program.pack->licences;
    map.checksum = program.pack->checksum;
  }
  screen.clearScreen();
  screen.setWindow(loadingWindowLeft, loadingWindowTop, loadingWindowRight, loadingWindowBottom, false);
  screen.drawBox({180, 5350}, {385, 5318});
  screen.drawBox({180, 5296}, {318, 5234});
  writeRegionTitle(screen, map.regionName);
  for (int i = 0; i < 3; ++i) writeAt(screen, 8 + i, 7, loadingCredit[i]);

  writeAt(screen, 23, 5, "Inlezen grenzen......");
  if (program.pack) {
    loadPackOutline(screen, *program.pack, map.outline);
    writeAt(screen, 23, 5, "Inlezen plaatsen.....");
    loadPackPlaces(screen, *program.pack, map.places, map.levels);
  } else {
    // Both readers share one read position: the places follow the outline rows.
    DataReader reader;
    loadBorderOutline(screen, reader, map.outline);
    writeAt(screen, 23, 5, "Inlezen plaatsen.....");
    loadGazetteer(screen, reader, map.places, map.levels);
  }

  // Runs after the outline, places and levels are loaded, so the hook can read the complete map.
  if (program.hooks.loaded) program.hooks.loaded(program);
}

}  // namespace zed
