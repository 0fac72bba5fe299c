#pragma once
// The real program on the headless host, for tests that play it from outside.
#include <optional>

#include "game/program.h"
#include "hosts/headless/headless_host.h"
#include "machine/screen.h"

namespace zed::testing {

struct ProgramRun {
  explicit ProgramRun(HeadlessOptions options = {}) : host(options), screen(host), program(screen) {}

  // Runs the program from its start until the virtual clock reaches `seconds`.
  // Returns the exit status when the program ended by itself before that, and
  // nullopt when it was stopped. Schedule keys (host.typeKey) and checks (host.at)
  // before calling it; a program can be run only once.
  std::optional<int> runUntil(double seconds);

  HeadlessHost host;
  Screen screen;
  Program program;
};

}  // namespace zed::testing
