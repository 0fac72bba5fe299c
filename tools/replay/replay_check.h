#pragma once
// What is checked of a parsed command line and script before anything runs: the output
// files (each named once, no control character in a name, none the script itself).
#include <optional>

#include "replay/replay_script.h"

namespace zed::replay {

// The first fault; its line is 0 when it lies in the command line alone.
std::optional<ScriptError> checkRun(const Options& options, const Script& script);

}  // namespace zed::replay
