// Video modes, world windows and the drawing operations on the pixel framebuffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "machine/runtime_functions.h"
#include "machine/screen.h"

namespace zed {

namespace {

constexpr std::uint8_t blankCell = ' ';

// Circle rows are squeezed by this many 256ths so that circles look round on the
// non-square pixels of each graphics mode.
int circleAspect(int mode) { return mode == 3 ? 165 : 107; }

// Built-in division cuts toward zero, so a quotient with a remainder and operands of opposite sign
// is moved down by one: -300 / 256 gives -1 and becomes -2.
PixelCoord floorDiv(PixelCoord a, PixelCoord b) {
  PixelCoord q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

Screen::Screen(Host& host) : host_(host) {
  display_.text.fill(blankCell);
  host_.attach(display_);
}

// A mode number other than 0, 2 or 3 throws, while a mode the display card does not offer is
// reported through the return value. Both checks come before the display is touched, so the old
// picture, window and cursor survive a refusal.
int Screen::setMode(int mode) {
  noteActivity(idle_);
  if (mode != 0 && mode != 2 && mode != 3) throw ScreenError{};
  if (!displayOffersMode(host_.displayCard(), mode)) return illegalFunctionCall;  // the mode in force stays
  const ModeSize size = modeSize(mode);
  display_.mode = mode;
  display_.width = size.width;
  display_.height = size.height;
  // Resizes and clears in one step. The drawing operations index this buffer by width and height,
  // so its size must change together with them.
  display_.pixels.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
  drawPixels();  // no cell shows its glyph any more
  display_.text.fill(blankCell);
  // The window's scale was worked out from the old mode's size, so it cannot outlive it; points
  // are plain pixels until setWindow is called again.
  window_.reset();
  cursorRow_ = 1;
  cursorColumn_ = 1;
  currentPoint_ = Point{static_cast<std::int16_t>(size.width / 2), static_cast<std::int16_t>(size.height / 2)};
  changed();
  return 0;
}

// Allowed in mode 0 alone. The two colours belong to the whole display, not to single cells, so
// text already written is affected too.
void Screen::setTextColours(int foreground, int background) {
  noteActivity(idle_);
  if (display_.mode != 0) throw ScreenError{};
  display_.textForeground = foreground;
  display_.textBackground = background;
  changed();
}

void Screen::clearScreen() {
  noteActivity(idle_);
  const PixelView view = drawPixels();
  std::fill(view.pixels, view.pixels + view.width * view.height, std::uint8_t{0});
  display_.text.fill(blankCell);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  // The window survives a clear, so the current point must be the centre in world units; without
  // one, world units are pixels and half the screen size serves.
  if (window_) {
    const WorldWindow& w = *window_;
    currentPoint_ = Point{roundToInt((w.x1 + w.x2) / 2), roundToInt((w.y1 + w.y2) / 2)};
  } else {
    currentPoint_ =
        Point{static_cast<std::int16_t>(display_.width / 2), static_cast<std::int16_t>(display_.height / 2)};
  }
  changed();
}

void Screen::setWindow(double x1, double y1, double x2, double y2, bool screenVariant) {
  noteActivity(idle_);
  requireGraphics();
  // The last pixel indexes are passed, not the sizes, so that the far edge lands on the last
  // pixel: x from 0 to 100 on 640 columns gives a scale of 6.39, and 100 maps to 639. Corners that
  // share an x or y throw before the assignment, leaving the former window in force.
  window_ = makeWorldWindow(x1, y1, x2, y2, screenVariant, display_.width - 1, display_.height - 1);
}

// --- helpers ---

Screen::PixelPoint Screen::toPixel(Point p) const {
  // The result may lie off the screen; callers must clip it, refuse it or leave it to plot.
  if (!window_) return {p.x, p.y};
  return {mapX(*window_, p.x), mapY(*window_, p.y)};
}

void Screen::requireGraphics() const {
  if (display_.mode == 0) throw ScreenError{};
}

// -1 is the default (foreground); two colours only, so every other non-zero value lights.
int Screen::resolveColour(int colour) const { return colour == 0 ? 0 : 1; }

// The text routines raise the counter themselves and call tellHost once at the end, so a long
// string does not notify the host for each character.
void Screen::changed() {
  ++display_.changes;
  tellHost();
}

void Screen::tellHost() {
  if (inChangeGroup_) {
    groupChanged_ = true;
  } else {
    host_.displayChanged();
  }
}

// Groups must not be nested: the state is a single flag, so a second begin forgets changes noted
// so far and the first end closes the group.
void Screen::beginChangeGroup() {
  inChangeGroup_ = true;
  groupChanged_ = false;
}

void Screen::endChangeGroup() {
  inChangeGroup_ = false;
  // Calls the host directly, because the counter already rose with the changes themselves.
  if (groupChanged_) host_.displayChanged();
  groupChanged_ = false;
}

// --- drawing ---

void Screen::drawLine(Point a, Point b, int colour) {
  noteActivity(idle_);
  requireGraphics();
  const PixelView view = drawPixels();
  const int c = resolveColour(colour);
  PixelPoint p = toPixel(a);
  PixelPoint q = toPixel(b);
  // Set before the ends are swapped and before the off-screen return, so the current point becomes
  // the caller's second end, in world units, even when nothing is visible.
  currentPoint_ = b;
  // From here x never decreases, which leaves y as the one coordinate that needs a direction.
  if (p.x > q.x) std::swap(p, q);
  const PixelCoord W = display_.width - 1;
  const PixelCoord H = display_.height - 1;
  // A line lies within the box of its ends: nothing to do when that box is off the screen.
  if (q.x < 0 || p.x > W || std::max(p.y, q.y) < 0 || std::min(p.y, q.y) > H) return;
  const PixelCoord dx = q.x - p.x;
  const PixelCoord dy = q.y - p.y;
  const PixelCoord n = dy < 0 ? -dy : dy;
  const PixelCoord stepY = dy < 0 ? -1 : 1;
  PixelCoord x = p.x;
  PixelCoord y = p.y;
  // x and y only move away from where they start: once past the screen, no pixel follows.
  const auto onward = [&] { return x <= W && (stepY > 0 ? y <= H : y >= 0); };
  if (n < dx) {
    // The error is scaled by 4 to stay in whole numbers, and y steps once the exact line is a
    // quarter pixel or more past the current row. With dx 8 and n 2, e starts at 0, so y steps
    // after the first pixel and again after the fifth, ending exactly 2 rows away.
    PixelCoord e = 4 * n - dx;
    for (PixelCoord i = 0; i <= dx && onward(); ++i) {
      view.plot(x, y, c);
      ++x;
      if (e >= 0) {
        y += stepY;
        e += 4 * (n - dx);
      } else {
        e += 4 * n;
      }
    }
  } else {
    // The same scheme with the axes exchanged. Equal ends also come here: n is 0, and the loop
    // plots one pixel.
    PixelCoord e = 4 * dx - n;
    for (PixelCoord i = 0; i <= n && onward(); ++i) {
      view.plot(x, y, c);
      y += stepY;
      if (e >= 0) {
        ++x;
        e += 4 * (dx - n);
      } else {
        e += 4 * dx;
      }
    }
  }
  changed();
}

void Screen::drawBox(Point a, Point b, int colour) {
  noteActivity(idle_);
  requireGraphics();
  const PixelView view = drawPixels();
  const int c = resolveColour(colour);
  const PixelPoint p = toPixel(a);
  const PixelPoint q = toPixel(b);
  currentPoint_ = b;
  const PixelCoord left = std::min(p.x, q.x), right = std::max(p.x, q.x);
  const PixelCoord top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
  // Clipping the loop ranges bounds the work for far-off corners. The edges' own positions stay
  // unclipped, so an edge outside the screen is not drawn along the border; plot has to ignore it.
  const PixelCoord xFrom = std::max(left, PixelCoord{0});
  const PixelCoord xTo = std::min(right, PixelCoord{display_.width} - 1);
  const PixelCoord yFrom = std::max(top, PixelCoord{0});
  const PixelCoord yTo = std::min(bottom, PixelCoord{display_.height} - 1);
  for (PixelCoord x = xFrom; x <= xTo; ++x) {
    view.plot(x, top, c);
    view.plot(x, bottom, c);
  }
  for (PixelCoord y = yFrom; y <= yTo; ++y) {
    view.plot(left, y, c);
    view.plot(right, y, c);
  }
  changed();
}

void Screen::fillBox(Point a, Point b, int colour) {
  noteActivity(idle_);
  requireGraphics();
  const auto c = static_cast<std::uint8_t>(resolveColour(colour));
  const PixelPoint p = toPixel(a);
  const PixelPoint q = toPixel(b);
  currentPoint_ = b;
  const PixelCoord xFrom = std::max(std::min(p.x, q.x), PixelCoord{0});
  const PixelCoord xTo = std::min(std::max(p.x, q.x), PixelCoord{display_.width} - 1);
  const PixelCoord yFrom = std::max(std::min(p.y, q.y), PixelCoord{0});
  const PixelCoord yTo = std::min(std::max(p.y, q.y), PixelCoord{display_.height} - 1);
  const PixelView view = drawPixels();
  // A box wholly left or right of the screen leaves the range reversed, such as 700 to 639, which
  // std::fill must not be given. A reversed y range simply ends the loop at once.
  if (xFrom <= xTo) {
    for (PixelCoord y = yFrom; y <= yTo; ++y) {
      std::uint8_t* row = view.pixels + y * view.width;
      std::fill(row + xFrom, row + xTo + 1, c);
    }
  }
  changed();
}

void Screen::setPixel(Point p) {
  noteActivity(idle_);
  requireGraphics();
  const PixelView view = drawPixels();
  const PixelPoint q = toPixel(p);
  currentPoint_ = p;
  view.plot(q.x, q.y, 1);
  changed();
}

void Screen::drawCircle(Point centre, double radius, int colour) {
  noteActivity(idle_);
  requireGraphics();
  const PixelView view = drawPixels();
  const int c = resolveColour(colour);
  const PixelPoint m = toPixel(centre);
  currentPoint_ = centre;
  // The radius is measured in x units: scaled like a distance along x, or as it is
  // without a window.
  WorldWindow scale = window_.value_or(WorldWindow{});
  // With the origin at zero, mapX scales a length instead of a position: at 6.39 pixels a unit,
  // radius 10 becomes 64.
  scale.x1 = 0;
  const PixelCoord r = mapX(scale, radius);
  const PixelCoord aspect = circleAspect(display_.mode);
  // Adding 128 rounds to the nearest row: at aspect 107, 10 becomes 1198 / 256, so 4. The floor
  // matters for a negative radius, where v is below zero.
  const auto squeeze = [aspect](PixelCoord v) { return floorDiv(aspect * v + 128, 256); };
  PixelCoord x = 0;
  PixelCoord y = r;
  // Midpoint test in whole numbers. For r = 3, e starts at -2 and the points run (0,3), (1,3),
  // (2,2). The updates to e use the old x and y, so they must come before the steps.
  PixelCoord e = 1 - r;
  for (;;) {
    const PixelCoord ay = squeeze(y);
    const PixelCoord ax = squeeze(x);
    view.plot(m.x + x, m.y + ay, c);
    view.plot(m.x - x, m.y + ay, c);
    view.plot(m.x + x, m.y - ay, c);
    view.plot(m.x - x, m.y - ay, c);
    // The other four octants exchange x and y; the squeeze still applies to the vertical offset
    // alone.
    view.plot(m.x + y, m.y + ax, c);
    view.plot(m.x - y, m.y + ax, c);
    view.plot(m.x + y, m.y - ax, c);
    view.plot(m.x - y, m.y - ax, c);
    // Tested after plotting, so radius 0 still draws its centre.
    if (x >= y) break;
    if (e >= 0) {
      e += 2 * (x - y) + 5;
      --y;
    } else {
      e += 2 * x + 3;
    }
    ++x;
  }
  changed();
}

void Screen::floodFill(Point start, int fill, int border) {
  noteActivity(idle_);
  requireGraphics();
  const auto fillColour = static_cast<std::uint8_t>(resolveColour(fill));
  // A border of -1 means that the fill stops at its own colour.
  const auto borderColour = static_cast<std::uint8_t>(border == -1 ? fillColour : resolveColour(border));
  const PixelPoint s = toPixel(start);
  currentPoint_ = start;
  const PixelCoord width = display_.width;
  const PixelCoord height = display_.height;
  if (s.x < 0 || s.y < 0 || s.x >= width || s.y >= height) return;
  std::uint8_t* const pixels = drawPixels().pixels;
  const auto index = [width](PixelCoord x, PixelCoord y) { return static_cast<std::size_t>(y * width + x); };
  if (pixels[index(s.x, s.y)] == borderColour) return;

  // Visited marks keep the fill finite whatever the colours: a fill in a colour other
  // than the border leaves pixels that are still not border-coloured. One bit a pixel,
  // and both lists kept between fills, so that a fill clears little and allocates nothing.
  auto& visited = fillVisited_;
  // Rounded up to whole 64-bit words: 100 pixels need 2.
  visited.assign((display_.pixels.size() + 63) / 64, 0);
  const auto seen = [&visited](std::size_t i) { return (visited[i / 64] >> (i % 64)) & 1; };
  const auto mark = [&visited](std::size_t i) { visited[i / 64] |= std::uint64_t{1} << (i % 64); };
  auto& pending = fillPending_;
  pending.assign(1, index(s.x, s.y));
  mark(pending.back());
  while (!pending.empty()) {
    const std::size_t i = pending.back();
    pending.pop_back();
    pixels[i] = fillColour;
    const PixelCoord x = static_cast<PixelCoord>(i % width);
    const PixelCoord y = static_cast<PixelCoord>(i / width);
    const auto visit = [&](PixelCoord nx, PixelCoord ny) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) return;
      const std::size_t j = index(nx, ny);
      if (seen(j) || pixels[j] == borderColour) return;
      // Marked when queued, not when painted, so a pixel reached from several neighbours enters
      // the list once and the list cannot outgrow the screen.
      mark(j);
      pending.push_back(j);
    };
    // Only the four side neighbours are tried, so a diagonal border one pixel thick holds the
    // fill.
    visit(x - 1, y);
    visit(x + 1, y);
    visit(x, y - 1);
    visit(x, y + 1);
  }
  changed();
}

Sprite Screen::captureSprite(Point a, Point b) {
  noteActivity(idle_);
  requireGraphics();
  const PixelPoint p = toPixel(a);
  const PixelPoint q = toPixel(b);
  const PixelCoord left = std::min(p.x, q.x), right = std::max(p.x, q.x);
  const PixelCoord top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
  // A capture is refused rather than clipped, before the current point moves. Both corners are
  // included, so equal corners give a 1 by 1 sprite.
  if (left < 0 || top < 0 || right >= display_.width || bottom >= display_.height) throw ScreenError{};
  currentPoint_ = b;
  Sprite sprite;
  sprite.width = static_cast<int>(right - left + 1);
  sprite.height = static_cast<int>(bottom - top + 1);
  sprite.pixels.reserve(static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height));
  for (PixelCoord y = top; y <= bottom; ++y) {
    const auto row = display_.pixels.begin() + y * display_.width;
    sprite.pixels.insert(sprite.pixels.end(), row + left, row + right + 1);
  }
  return sprite;
}

void Screen::xorSprite(Point p, const Sprite& sprite) {
  noteActivity(idle_);
  requireGraphics();
  // The copy below trusts width and height, so the pixel count must match them exactly.
  if (sprite.width < 0 || sprite.height < 0 ||
      sprite.pixels.size() != static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height))
    throw ScreenError{};
  const PixelPoint anchor = toPixel(p);
  // Under a plain-variant window the anchor is the bottom-left pixel, else the top-left.
  const bool upward = window_ && !window_->screenVariant;
  const PixelCoord left = anchor.x;
  // With height 8 and the anchor on row 100, the sprite covers rows 93 to 100.
  const PixelCoord top = upward ? anchor.y - sprite.height + 1 : anchor.y;
  if (left < 0 || top < 0 || left + sprite.width > display_.width || top + sprite.height > display_.height)
    throw ScreenError{};
  currentPoint_ = p;
  const PixelView view = drawPixels();
  const int width = sprite.width, height = sprite.height;
  const std::uint8_t* const pixels = sprite.pixels.data();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = view.pixels + (top + y) * view.width + left;
    const std::uint8_t* source = pixels + static_cast<std::size_t>(y) * width;
    // XOR lets a second draw at the same place restore what was there. The mask keeps screen
    // pixels at 0 or 1 whatever the sprite holds.
    for (int x = 0; x < width; ++x) row[x] ^= source[x] & 1u;
  }
  changed();
}

}  // namespace zed
