#pragma once
// What is checked of a parsed command line and script before anything runs: the output
// files (each named once, no control character in a name, none the script itself) and
// the times (none beyond where the virtual clock's step still counts).
#include <optional>

#include "replay/replay_script.h"

namespace zed::replay {

// The longest a run may last at this step: beyond it, adding the step to the virtual
// clock would move it by more than 1/1024 of a step too little or too much (2^32 s,
// about 136 years, at the default step).
double longestRun(double step);

// The first fault of the output files: a control character in a name, two outputs on one
// file, or an output on an input (the script, --map, --recording), each compared by the
// file itself (device and inode), not by its name.
std::optional<ScriptError> checkFiles(const Options& options, const Script& script);

// The first fault; its line is 0 when it lies in the command line alone.
std::optional<ScriptError> checkRun(const Options& options, const Script& script);

}  // namespace zed::replay
