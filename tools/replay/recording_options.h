#pragma once
// The options of zedividud-replay that play a recording instead of a script.
#include <string>
#include <string_view>
#include <vector>

#include "replay/replay_script.h"

namespace zed::replay {

// Takes --recording, --final-snap or --final-state with its value; returns what is wrong.
std::string parseRecordingOption(std::string_view name, std::string_view value, Options& options);
// What is wrong with the options together (`given`: the names of the options seen).
std::string checkRecordingOptions(const Options& options, bool haveScript,
                                  const std::vector<std::string_view>& given);
std::string recordingUsageText();

}  // namespace zed::replay
