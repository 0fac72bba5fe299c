#pragma once

namespace zed {

struct Program;

// One game: returns with escapeFlag 1 after ESC, or with escapeFlag 0 and
// timeLeft -1 when the clock ran out. The cross is off the screen on return.
void playGame(Program& program);

}  // namespace zed
