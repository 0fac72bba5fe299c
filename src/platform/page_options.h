#pragma once
// What the address of the web page asks for: ?display=cga|hercules|text and ?mute=1, as
// the window's --display and --mute. Free of any web code, so it is tested natively.
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated_display.h"

namespace zed {

struct PageOptions {
  EmulatedDisplay display = EmulatedDisplay::cga;
  bool mute = false;
  // One line per parameter that was not understood, saying what is used instead.
  std::vector<std::string> notes;
};

// The query part of the address, with or without its leading '?'.
PageOptions parsePageQuery(std::string_view query);

}  // namespace zed
