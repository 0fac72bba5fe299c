#pragma once
// The command line of the windowed game. Kept free of SDL so it can be tested alone.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/common/view/look.h"
#include "hosts/common/view/view_geometry.h"
#include "machine/display_card.h"

namespace zed {

struct WindowOptions {
  DisplayCard display = DisplayCard::cga;
  int scale = 1;  // window size as a multiple of the shown picture
  bool fullscreen = false;
  bool mute = false;
  Aspect aspect = Aspect::fourThree;
  Look look;            // the monitor: phosphor colour, picture-tube look
  std::string mapFile;  // a map pack to play instead of the built-in map; empty: none
};

// At 8 both cards' 4:3 pictures (640x480, 720x540) make windows of at most 5760x4320,
// the height of an 8K desktop (7680x4320), the largest in use today: a larger window
// could not be seen whole on any desktop.
inline constexpr int maxScale = 8;

// What the command line asks for: to play with these options, to print the usage or
// the version, or nothing because it is wrong (error holds a one-line reason).
struct ParsedCommandLine {
  enum class Action { play, help, version, error } action = Action::play;
  WindowOptions options;
  std::string recordFile;  // --record: write the session to this file as it goes
  std::string playFile;    // --play: show this recording instead of a game
  // --time, --steps, --keys: each assist's name without the dashes and its value, as
  // given; the game reads and checks them.
  std::vector<std::pair<std::string, std::string>> assists;
  std::string player;     // --player: the pupil's name, for the recording's header
  std::string className;  // --class: the pupil's class, likewise
  std::string error;
};

// The arguments after the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The usage, with the assists' option lines (the game's own text of them) in their place.
std::string usageText(std::string_view programName, std::string_view assistUsage);
// What a wrong command line prints: the reason, and where to find the usage.
std::string commandLineErrorText(std::string_view programName, std::string_view reason);
std::string versionText();

}  // namespace zed
