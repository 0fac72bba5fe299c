#pragma once
// What the start-up benches share: the program run until the title screen's first key
// poll after the loading screen, then stopped.
#include "game/program.h"
#include "hosts/headless/headless_host.h"
#include "shell/startup.h"

namespace zed::bench {

// True when the program reached its title screen; false when it ended before.
inline bool runToTitle(HeadlessHost& host, Program& program) {
  struct AtTitle {};
  bool loaded = false;
  program.hooks.loaded = [&](const Program&) { loaded = true; };
  host.onPoll([&](KeyBuffer&) {
    if (loaded) throw AtTitle{};
  });
  try {
    runProgram(program);
    return false;
  } catch (const AtTitle&) {
    return true;
  }
}

}  // namespace zed::bench
