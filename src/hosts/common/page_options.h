#pragma once
// What the address of the web page asks for: ?display=cga|hercules|text, ?mute=1,
// ?monitor=white|green|amber and ?crt=1, as the window's --display, --mute, --monitor and
// --crt, and ?map=NAME, a bundled map pack (which the page itself fetches). Free of any web code, so it is tested natively.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/display_card.h"
#include "hosts/common/look.h"

namespace zed {

struct PageOptions {
  DisplayCard display = DisplayCard::cga;
  bool mute = false;
  // The monitor's look, where the address gives it (else the page's remembered choice).
  std::optional<Monitor> monitor;
  std::optional<bool> crt;
  std::optional<std::string> map;  // the bundled map pack's name, as given
  // One line per parameter that was not understood, saying what is used instead.
  std::vector<std::string> notes;
};

// The query part of the address, with or without its leading '?'.
PageOptions parsePageQuery(std::string_view query);

// The look to show: what the address asks for, else what was remembered (a query of the
// same form, from the page's storage), else the plain white monitor.
Look lookFor(const PageOptions& address, std::string_view remembered);

}  // namespace zed
