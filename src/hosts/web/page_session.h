#pragma once
// What the page talks to while the program runs: the host, the program and its
// recording, and room for the answers it reads back (see page_api.cpp).
#include <string>

#include "game/program.h"
#include "hosts/common/recording_host.h"
#include "hosts/web/web_host.h"
#include "machine/picture.h"

namespace zed {

// What the page's player controls ask of a playback.
struct PlayerControls {
  bool paused = false;
  double speed = 1;
  double seekTo = -1;  // a moment to jump to, or below 0
};

struct PageSession {
  WebHost& host;
  Program& program;
  const std::string& recording;             // the session recorded so far
  std::string answer;                       // the last text handed to the page
  Picture picture;                          // the last picture handed to the page
  PlayerControls* player = nullptr;         // while a recording plays
  const RecordingHost* recorder = nullptr;  // while a game is recorded
  std::string recordingTaken{};             // the recording so far, as last handed out
};

}  // namespace zed
