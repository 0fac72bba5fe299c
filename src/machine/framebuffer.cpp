/*
 * Looks up a mode's pixel size; any mode not listed yields 0x0.
 */
#include "machine/framebuffer.h"

namespace zed {

ModeSize modeSize(int mode) {
  switch (mode) {
    case 2: return {640, 200};
    case 3: return {720, 348};
    default: return {0, 0};
  }
}

}  // namespace zed
