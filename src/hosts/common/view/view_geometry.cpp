/*
 * Whole-number arithmetic for placing a picture. The picture's size is first stretched to its
 * shown proportions, and fitRect then fits that into an output or, for a window too big for it,
 * into the desktop. The enlargement works from the unstretched size.
 */
#include "hosts/common/view/view_geometry.h"

#include <algorithm>
#include <cstdint>

#include "machine/framebuffer.h"

namespace zed {

Size pictureSize(int mode) {
  if (mode == 0) return {720, 400};
  ModeSize m = modeSize(mode);
  return {m.width, m.height};
}

Size shownSize(Size picture, Aspect aspect) {
  if (aspect == Aspect::square) return picture;
  return {picture.width, picture.width * 3 / 4};
}

Rect fitRect(Size shown, Size output) {
  if (shown.width <= 0 || shown.height <= 0 || output.width <= 0 || output.height <= 0) return {};
  // Compare output.w / output.h with shown.w / shown.h without rounding.
  const std::int64_t lhs = std::int64_t{output.width} * shown.height;
  const std::int64_t rhs = std::int64_t{output.height} * shown.width;
  Rect r;
  // 640x480 in 1920x1080 compares 921600 with 691200, so the height fills the output, the width is
  // 691200 / 480 = 1440 and each bar is 240 wide.
  if (lhs > rhs) {  // output wider: bars left and right
    r.height = output.height;
    r.width = static_cast<int>(rhs / shown.height);
  } else {
    r.width = output.width;
    r.height = static_cast<int>(lhs / shown.width);
  }
  // In a very thin output the division can round down to 0.
  r.width = std::max(r.width, 1);
  r.height = std::max(r.height, 1);
  r.x = (output.width - r.width) / 2;
  r.y = (output.height - r.height) / 2;
  return r;
}

WindowSize windowSize(Size shown, int scale, Size desktop) {
  const Size wanted{shown.width * scale, shown.height * scale};
  if (desktop.width <= 0 || desktop.height <= 0 || (wanted.width <= desktop.width && wanted.height <= desktop.height))
    return {wanted, true};
  const Rect fitted = fitRect(shown, desktop);
  return {{fitted.width, fitted.height}, false};
}

Size integerEnlargement(Size picture, Size target) {
  if (picture.width <= 0 || picture.height <= 0) return picture;
  // Rounds up: 348 rows to 1080 take (1080 + 347) / 348 = 4 times.
  auto factor = [](int from, int to) { return std::max(1, (to + from - 1) / from); };
  return {picture.width * factor(picture.width, target.width),
          picture.height * factor(picture.height, target.height)};
}

}  // namespace zed
