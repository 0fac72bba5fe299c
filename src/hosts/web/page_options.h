#pragma once
// What the address of the web page asks for: ?display=cga|hercules|text, ?mute=1,
// ?monitor=white|green|amber and ?crt=1, as the window's --display, --mute, --monitor and
// --crt, and ?map=NAME, a bundled map pack (which the page itself fetches); and what the
// page remembered from its controls, in the same form. Free of any web code, so it is
// tested natively.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/view/look.h"
#include "machine/display_card.h"

namespace zed {

// What one query asks for; unset where it says nothing (or nothing understood).
struct PageChoices {
  std::optional<DisplayCard> display;
  std::optional<bool> mute;
  std::optional<Monitor> monitor;
  std::optional<bool> crt;
  // One line per parameter that was not understood, naming what it may be; the page
  // then goes by what it remembered, else its default.
  std::vector<std::string> notes;
};

// The query part of the address, with or without its leading '?'. Values are read
// without regard to case ("HERCULES", "Yes").
PageChoices parsePageQuery(std::string_view query);

// The one rule for the page's switches (mute, crt): "1", "true", "yes", "on" or an empty
// value are on; "0", "false", "no", "off" off; nothing for anything else.
std::optional<bool> switchNamed(std::string_view value);

// What the page runs with.
struct PageOptions {
  DisplayCard display = DisplayCard::cga;
  bool mute = false;
  Look look;
  std::vector<std::string> notes;  // the address's, for the page to show
};

// The address wins; else what was remembered (a spoilt memory is forgotten without a
// word); else the colour card, with sound, on the plain white monitor.
PageOptions pageOptions(std::string_view address, std::string_view remembered);

// The options in the query form parsePageQuery reads, for the page's controls and memory.
std::string pageQuery(const PageOptions& options);

}  // namespace zed
