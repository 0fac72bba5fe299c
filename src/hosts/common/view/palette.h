#pragma once
// The colours a host shows the display in.
#include <cstdint>

#include "machine/framebuffer.h"

namespace zed {

struct ShownColours {
  std::uint32_t lit;  // 0xRRGGBB
  std::uint32_t dark;
};

// White on black in the graphics modes; in mode 0 the text colours of the display
// from the sixteen colours of a colour card (7 on 0 is light grey on black).
ShownColours shownColours(const Framebuffer& display);

}  // namespace zed
