#pragma once
// The command line of the windowed game. Kept free of SDL so it can be tested alone.
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated_display.h"
#include "platform/view_geometry.h"

namespace zed {

struct WindowOptions {
  EmulatedDisplay display = EmulatedDisplay::cga;
  int scale = 1;  // window size as a multiple of the shown picture
  bool fullscreen = false;
  bool mute = false;
  Aspect aspect = Aspect::fourThree;
};

inline constexpr int maxScale = 16;

// What the command line asks for: to play with these options, to print the usage or
// the version, or nothing because it is wrong (error holds a one-line reason).
struct ParsedCommandLine {
  enum class Action { play, help, version, error } action = Action::play;
  WindowOptions options;
  std::string error;
};

// The arguments after the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

std::string usageText(std::string_view programName);
std::string versionText();

}  // namespace zed
