#include "shell/credits.h"
#include "game/program.h"
#include "mapdata/border_outline.h"
#include "mapdata/data_reader.h"
#include "mapdata/gazetteer.h"
#include "shell/screen_keys.h"
#include "shell/startup.h"

namespace zed {

void showLoadingScreen(Program& program) {
  Screen& screen = program.screen;
  screen.clearScreen();
  screen.setWindow(loadingWindowLeft, loadingWindowTop, loadingWindowRight, loadingWindowBottom, false);
  screen.drawBox({180, 5350}, {385, 5318});
  screen.drawBox({180, 5296}, {318, 5234});
  writeAt(screen, 4, 11, "NEDERLAND");
  for (int i = 0; i < 3; ++i) writeAt(screen, 8 + i, 7, loadingCredit[i]);

  // Both readers share one read position: the places follow the outline rows.
  DataReader reader;
  writeAt(screen, 23, 5, "Inlezen grenzen......");
  loadBorderOutline(screen, reader, program.map.outline);
  writeAt(screen, 23, 5, "Inlezen plaatsen.....");
  loadGazetteer(screen, reader, program.map.places, program.map.levels);

  if (program.hooks.loaded) program.hooks.loaded(program);
}

}  // namespace zed
