#pragma once
// The monitor the picture is shown on: the colour of its phosphor and, optionally, the
// look of a picture tube (scan lines and a soft glow). A modern extra: the default is
// the plain white-on-black picture. Shared by the window's options and the page's
// query and controls, so both take the same names.
#include <cstdint>
#include <optional>
#include <string_view>

#include "hosts/common/view/palette.h"

namespace zed {

enum class Monitor { white, green, amber };

struct Look {
  Monitor monitor = Monitor::white;
  bool crt = false;  // scan lines and glow
  bool operator==(const Look&) const = default;
};

// "white", "green", "amber" (as on the command line, in the page's ?monitor= and in
// its stored choice); nothing for any other name.
std::optional<Monitor> monitorNamed(std::string_view name);
std::string_view monitorName(Monitor monitor);

// The colour of a fully lit pixel on this monitor, 0xRRGGBB.
std::uint32_t phosphorColour(Monitor monitor);

// The colours shown on this monitor. The white monitor shows the card's colours as
// they are (the text screen keeps its text colours); a green or amber one shows each
// colour as the phosphor at that colour's brightness, as a monochrome monitor does.
ShownColours onMonitor(ShownColours colours, Monitor monitor);

}  // namespace zed
