#pragma once

namespace zed {

struct Program;

// Written over the title screen: sets the level, or escapeFlag on ESC.
void chooseLevel(Program& program);

}  // namespace zed
