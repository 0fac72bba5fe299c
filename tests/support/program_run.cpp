/*
 * Runs the whole program under a clock limit, turning the RunStopped exception into nullopt.
 */
#include "support/program_run.h"

#include "shell/startup.h"

namespace zed::testing {

std::optional<int> ProgramRun::runUntil(double seconds) {
  host.stopAt(seconds);
  try {
    return runProgram(program);
  } catch (const RunStopped&) {
    return std::nullopt;
  }
}

}  // namespace zed::testing
