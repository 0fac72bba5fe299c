#pragma once
// What the page talks to while the program runs: the host, the program and its
// recording, and room for the answers it reads back (see page_api.cpp).
#include <string>

#include "game/program.h"
#include "machine/picture.h"
#include "hosts/web/web_host.h"

namespace zed {

struct PageSession {
  WebHost& host;
  Program& program;
  const std::string& recording;  // the session recorded so far
  std::string answer;  // the last text handed to the page
  Picture picture;     // the last picture handed to the page
};

}  // namespace zed
