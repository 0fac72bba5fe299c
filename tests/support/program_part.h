#pragma once
// Single parts of the program (a screen, start-up) on the machine of a ProgramRun.
#include <cstdint>
#include <functional>
#include <optional>

#include "support/program_run.h"

namespace zed::testing {

// Runs `part` until it returns (true) or the virtual clock reaches `seconds` (false).
// ProgramEnd passes through.
bool runPart(ProgramRun& run, double seconds, const std::function<void()>& part);

// Options for a machine with this display card, started at this time of day.
inline HeadlessOptions machineWith(DisplayCard card, double startTimeOfDay = 12 * 3600.0) {
  HeadlessOptions options;
  options.display = card;
  options.startTimeOfDay = startTimeOfDay;
  return options;
}

// Puts the graphics mode of the run's display in force (2, or 3 on the monochrome card).
void enterGraphicsMode(ProgramRun& run);

// Keeps a copy of the display as it stands at the next key poll. A screen's first poll
// is the emptying of the buffer: the screen stands and nothing random is drawn yet.
void keepDisplayAtFirstPoll(ProgramRun& run, std::optional<Framebuffer>& copy);

// The random generator of the machine, stepped on its own, to tell where dots must land.
struct RandomSequence {
  std::uint32_t state;
  float next() {
    state = (state * 16598013u + 12820163u) & 0xFFFFFFu;
    return static_cast<float>(state) / 16777216.0f;
  }
};

}  // namespace zed::testing
