#include "startup.h"

#include "game/program.h"
#include "platform/errors.h"
// placeholder, replaced by the real implementation
namespace zed {
void startUp(Program&) {}
void showLoadingScreen(Program&) {}
void runMainLoop(Program& p) { for (;;) p.screen.pollKey(); }
void endProgram(Program& p) { p.screen.terminate(); }
int runProgram(Program& p) {
  try { startUp(p); showLoadingScreen(p); runMainLoop(p); } catch (const ProgramEnd& end) { return end.status; }
}
}  // namespace zed
