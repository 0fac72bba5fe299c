/*
 * Handles the recording options in two passes. Each value is first stored as it is parsed, then
 * the whole set is checked for combinations that cannot work. Both passes return a message, and an
 * empty string means nothing is wrong.
 */
#include "replay/recording_options.h"

#include <algorithm>

namespace zed::replay {

std::string parseRecordingOption(std::string_view name, std::string_view value, Options& options) {
  const std::string option(name);
  // An empty name must not be stored, because checkRecordingOptions takes an empty recordingFile
  // to mean that no recording was given.
  if (value.empty()) return "bad value \"\" for " + option + " (a file name)";
  if (name == "--recording") {
    options.recordingFile = std::string(value);
  } else if (name == "--final-snap") {
    // The ending also chooses the format when the picture is written, so no other may pass.
    if (!value.ends_with(".pbm") && !value.ends_with(".txt"))
      return "--final-snap file \"" + std::string(value.substr(0, 60)) +
             "\" must end in .pbm (pixels) or .txt (text grid)";
    options.finalSnapFile = std::string(value);
  } else if (name == "--final-state") {
    options.finalStateFile = std::string(value);
  }
  return "";
}

std::string checkRecordingOptions(const Options& options, bool haveScript,
                                  const std::vector<std::string_view>& given) {
  const bool recording = !options.recordingFile.empty();
  if (!recording) {
    // The names seen on the command line decide here, and the first match in this list is the one
    // reported.
    for (const std::string_view name : {"--final-snap", "--final-state"})
      if (std::find(given.begin(), given.end(), name) != given.end()) return std::string(name) + " needs --recording";
    return "";
  }
  if (haveScript) return "a SCRIPT and --recording cannot be given together";
  // The recording fixes the display, the clock and every moment of the run.
  for (const std::string_view name : {"--display", "--start", "--step", "--until", "--time", "--steps", "--keys"})
    if (std::find(given.begin(), given.end(), name) != given.end())
      return std::string(name) + " cannot be given with --recording (the recording fixes it)";
  return "";
}

std::string recordingUsageText() {
  return "  --recording FILE             play a recording made in the window or the page\n"
         "                               (exit 3 when it drifts from the recording)\n"
         "  --final-snap FILE.pbm|.txt   with --recording: the last picture or text grid\n"
         "  --final-state FILE           with --recording: the last state\n";
}

}  // namespace zed::replay
