#pragma once
// The program's state as tools and tests read it: the replay tool's state files and the
// web page's state() give these names and values, in this order.
#include <string>
#include <utility>
#include <vector>

#include "game/program.h"

namespace zed {

std::vector<std::pair<std::string, int>> programStateFields(const Program& program);

// One "name value" line per field.
std::string programStateText(const Program& program);

}  // namespace zed
