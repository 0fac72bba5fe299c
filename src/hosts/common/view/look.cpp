#include "hosts/common/view/look.h"

#include <algorithm>
#include <cmath>

namespace zed {

namespace {

// Phosphor colours from the CIE 1931 chromaticities registered for the phosphor types
// (JEDEC publication TEP116-C, "Optical Characteristics of Cathode Ray Tube Screens",
// as tabulated in the "Phosphor" article of the English Wikipedia):
//   P1 (green, zinc silicate)        x 0.218, y 0.712
//   P3 (amber, zinc beryllium silicate) x 0.523, y 0.469
//   P4 (white)                       x 0.265, y 0.285
// converted to linear sRGB (IEC 61966-2-1 matrix), negative components clipped to 0
// (P1 lies outside the sRGB gamut), scaled so that the largest component is full, and
// encoded with the sRGB curve. P4 would come out a bluish white (0xB4D8FF); the white
// monitor stays pure white instead, so that the default picture is the one the game
// has always shown.
constexpr std::uint32_t greenP1 = 0x00FF00;
constexpr std::uint32_t amberP3 = 0xFFA700;
constexpr std::uint32_t whiteShown = 0xFFFFFF;

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// The phosphor at the brightness of a colour (its luma, ITU-R BT.601 weights).
std::uint32_t atBrightness(std::uint32_t colour, std::uint32_t phosphor) {
  const double luma = (0.299 * channel(colour, 16) + 0.587 * channel(colour, 8) + 0.114 * channel(colour, 0)) / 255.0;
  std::uint32_t rgb = 0;
  for (int shift : {16, 8, 0}) {
    const long value = std::lround(channel(phosphor, shift) * luma);
    rgb |= static_cast<std::uint32_t>(std::clamp(value, 0L, 255L)) << shift;
  }
  return rgb;
}

}  // namespace

std::optional<Monitor> monitorNamed(std::string_view name) {
  for (Monitor monitor : {Monitor::white, Monitor::green, Monitor::amber})
    if (name == monitorName(monitor)) return monitor;
  return std::nullopt;
}

std::string_view monitorName(Monitor monitor) {
  switch (monitor) {
    case Monitor::green: return "green";
    case Monitor::amber: return "amber";
    case Monitor::white: break;
  }
  return "white";
}

std::uint32_t phosphorColour(Monitor monitor) {
  switch (monitor) {
    case Monitor::green: return greenP1;
    case Monitor::amber: return amberP3;
    case Monitor::white: break;
  }
  return whiteShown;
}

ShownColours onMonitor(ShownColours colours, Monitor monitor) {
  if (monitor == Monitor::white) return colours;
  const std::uint32_t phosphor = phosphorColour(monitor);
  return {atBrightness(colours.lit, phosphor), atBrightness(colours.dark, phosphor)};
}

}  // namespace zed
