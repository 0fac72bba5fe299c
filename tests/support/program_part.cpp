/*
 * Runs parts of the program under a clock limit, turning RunStopped into false, and prepares or
 * captures the display for them.
 */
#include "support/program_part.h"

namespace zed::testing {

bool runPart(ProgramRun& run, double seconds, const std::function<void()>& part) {
  run.host.stopAt(seconds);
  try {
    part();
    return true;
  } catch (const RunStopped&) {
    return false;
  }
}

void enterGraphicsMode(ProgramRun& run) {
  run.screen.setMode(run.host.options().display == DisplayCard::hercules ? 3 : 2);
}

void keepDisplayAtFirstPoll(ProgramRun& run, std::optional<Framebuffer>& copy) {
  // Both are captured by reference and must outlive the hook.
  run.host.onPoll([&run, &copy](KeyBuffer&) {
    if (!copy) copy = run.host.display();
  });
}

}  // namespace zed::testing
