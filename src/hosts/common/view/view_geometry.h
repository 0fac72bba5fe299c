#pragma once
// Where and how big the picture of the display appears in a window or on a page.

namespace zed {

// 4:3 shows the tall pixels of the old monitor; square one output pixel per picture pixel.
enum class Aspect { fourThree, square };

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// The picture size of a mode: 640x200 (mode 2), 720x348 (mode 3), and the 80x25 text
// screen in 9x16 cells, 720x400 (mode 0).
Size pictureSize(int mode);

// The size the picture is shown at, at scale 1: stretched to 4:3 with the width kept
// (640x480, 720x540), or unchanged for square pixels.
Size shownSize(Size picture, Aspect aspect);

// The largest rectangle of the shown picture's proportions that fits in the output,
// centred (letterboxed or pillarboxed).
Rect fitRect(Size shown, Size output);

// The size of a window that shows the picture at a whole-number scale, kept within the
// usable desktop area (an empty size when that is not known): a window that would not
// fit is made the largest of the picture's proportions that does. Fits tells which.
struct WindowSize {
  Size size;
  bool fits = true;
};
WindowSize windowSize(Size shown, int scale, Size desktop);

// The whole-number enlargement of the picture, done with nearest-neighbour, from which
// the linear filter scales down to the target: the smallest at least as large as it.
Size integerEnlargement(Size picture, Size target);

}  // namespace zed
