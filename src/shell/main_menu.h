#pragma once

namespace zed {

struct Program;

// The title screen. Returns only on "1", with the title screen on view and its
// window (0, 0)-(1000, 500) in force; "2" shows the instructions, "9" ends the program.
void showMainMenu(Program& program);

}  // namespace zed
