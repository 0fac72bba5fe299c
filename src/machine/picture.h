#pragma once
// Pictures of the display for tests, tools and hosts.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/framebuffer.h"

namespace zed {

// What the display shows, one value per pixel: 1 lit, 0 dark. Graphics modes give
// their pixels; mode 0 gives the text grid drawn with the text-screen font.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> lit;
};
Picture renderPicture(const Framebuffer& display);

// A plain PBM (P1, 1 = lit) of renderPicture.
std::string pbmText(const Framebuffer& display);

// The text grid: 25 lines of 80 characters, each ended by a newline.
std::string gridText(const Framebuffer& display);

}  // namespace zed
