#pragma once

namespace zed {

struct Program;

// The instructions page; returns when the player presses ESC.
void showInstructions(Program& program);

}  // namespace zed
