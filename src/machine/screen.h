#pragma once
// The Screen service: the only way the game reaches the machine it runs on. Video
// modes, world windows and drawing; the text grid; keys, clock, tones and random
// numbers. Behind it, a Host (host.h) does what only the real machine can.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "machine/errors.h"
#include "machine/framebuffer.h"
#include "machine/host.h"
#include "machine/idle_watch.h"
#include "machine/key_buffer.h"
#include "machine/keycode.h"
#include "machine/sprite.h"
#include "machine/world_point.h"
#include "machine/world_window.h"

namespace zed {

inline constexpr std::uint32_t randomStartState = 327680;

class Screen {
 public:
  explicit Screen(Host& host);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // --- video modes, windows and drawing ---
  int setMode(int mode);  // 0, or 5 when the display cannot show the mode
  void setTextColours(int foreground, int background);
  void clearScreen();
  void setWindow(double x1, double y1, double x2, double y2, bool screenVariant);
  void drawLine(Point a, Point b, int colour = -1);
  void drawBox(Point a, Point b, int colour = -1);
  void fillBox(Point a, Point b, int colour = -1);
  void setPixel(Point p);
  void drawCircle(Point centre, double radius, int colour = -1);
  void floodFill(Point start, int fill = -1, int border = -1);
  Sprite captureSprite(Point a, Point b);
  void xorSprite(Point p, const Sprite& sprite);
  // The drawing between these two calls reaches the host as one change of the display:
  // a host that paces every change (the window, the page) lets one pace pass for all of
  // it. A map pack's outline of any size is so drawn in as many steps as the built-in
  // one. A group does not nest; ending one that changed nothing tells the host nothing.
  void beginChangeGroup();
  void endChangeGroup();

  // --- text ---
  void moveTextCursor(int row, int column);
  void printText(std::string_view text);
  void printLine(std::string_view text);
  void printNumberField(std::string_view format, int value);

  // --- keys, clock, tones, random numbers, the end ---
  KeyCode pollKey();
  float clockSeconds();
  // The game, having just read the clock, does nothing new (keys apart) until a read of
  // clockSeconds() makes `acts` true: the next wait (for a key, or of a loop of clock
  // reads) names that step, or one 24 steps on for a longer wait (Wait::quietStep), and
  // a host that may sleeps through the clock's steps before it. Nothing the game sees
  // changes.
  void quietUntilClock(const std::function<bool(float)>& acts);
  void playTone(int frequency, double ticks);
  float randomUnit();
  void seedRandom(double value);
  [[noreturn]] void terminate();

  // --- for hosts, tests and tools ---
  const Framebuffer& display() const { return display_; }
  const std::optional<WorldWindow>& window() const { return window_; }
  int textRow() const { return cursorRow_; }
  int textColumn() const { return cursorColumn_; }
  std::size_t keysWaiting() const { return keys_.size(); }
  std::uint32_t randomState() const { return random_; }
  Host& host() { return host_; }
  const IdleWatch& idleWatch() const { return idle_; }

 private:
  struct PixelPoint {
    PixelCoord x;
    PixelCoord y;
  };
  // The pixels as plain values, taken once before a drawing loop: a store through a
  // byte pointer may change any member, so members read in the loop itself would be
  // read again after every pixel.
  struct PixelView {
    std::uint8_t* pixels;
    PixelCoord width;
    PixelCoord height;
    void plot(PixelCoord x, PixelCoord y, int colour) const {  // off the screen: nothing
      if (x < 0 || y < 0 || x >= width || y >= height) return;
      pixels[y * width + x] = static_cast<std::uint8_t>(colour);
    }
  };
  PixelPoint toPixel(Point p) const;
  void requireGraphics() const;
  int resolveColour(int colour) const;
  // The pixels for drawing anything but a character: every drawing other than text
  // takes them here, so that a character cell no longer counts as showing its glyph.
  PixelView drawPixels() {
    ++pixelDrawings_;
    return {display_.pixels.data(), display_.width, display_.height};
  }
  void writeText(std::string_view text);  // printText without telling the host
  void writeCharacter(std::uint8_t ch);
  void endLine();
  void scrollText();
  void changed();
  void tellHost();  // the display changed: the host now, or at the group's end

  Host& host_;
  Framebuffer display_;
  std::optional<WorldWindow> window_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  Point currentPoint_{};
  KeyBuffer keys_;
  std::uint32_t random_ = randomStartState;
  IdleWatch idle_;         // whether the game can only repeat itself, for the host's sleep
  double toneEndsAt_ = 0;  // host elapsed time at which the last tone ends
  bool inChangeGroup_ = false;
  bool groupChanged_ = false;  // something changed since the group began
  // Drawings other than text so far, and for each text cell the count when its glyph was
  // last drawn: a cell drawn since the last drawing still shows its glyph exactly, so the
  // same character written there again needs no pixels (the panel prints its time every
  // second).
  std::uint64_t pixelDrawings_ = 1;
  std::array<std::uint64_t, textRows * textColumns> glyphDrawnAt_{};
  std::vector<std::uint64_t> fillVisited_;  // floodFill's work space: a bit a pixel
  std::vector<std::size_t> fillPending_;
};

}  // namespace zed
