#pragma once
// What the page talks to while the program runs (see page_api.cpp): the host, the
// program's picture, state and map as the composition root hands them over, the
// session's recording, and room for the answers it reads back.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/common/recording/recording_host.h"
#include "hosts/web/web_host.h"
#include "machine/framebuffer.h"
#include "machine/picture.h"

namespace zed {

// What the page's player controls ask of a playback.
struct PlayerControls {
  bool paused = false;
  double speed = 1;
  double seekTo = -1;  // a moment to jump to, or below 0
};

// The map played, for the page's credits: its name (UTF-8), checksum ("builtin" for the
// built-in map) and a pack's source and licence lines.
struct PageMap {
  std::string name;
  std::string checksum;
  std::vector<std::string> sources;
  std::vector<std::string> licences;
};

// The screen shown, as the program says it: its name ("loading", "title",
// "instructions", "levels", "game", "time-up", "any-key", "driver-message") and, from the
// first place named in a game to the title screen, the place sought (UTF-8).
struct PageScreen {
  std::string name;
  std::string place;
};

struct PageSession {
  WebHost& host;
  const Framebuffer& display;                                       // the program's picture and text grid
  std::function<std::vector<std::pair<std::string, int>>()> state;  // the replay tool's state fields
  std::function<PageScreen()> screen;                               // the screen shown
  PageMap map;
  const std::string& recording;             // the session recorded so far
  PlayerControls* player = nullptr;         // while a recording plays
  std::string answer;                       // the last text handed to the page
  Picture picture;                          // the last picture handed to the page
  const RecordingHost* recorder = nullptr;  // while a game is recorded
  std::string recordingTaken{};             // the recording so far, as last handed out
  std::vector<std::string> assists{};       // the assists in force, as header lines ("time 300")
};

}  // namespace zed
