// key_latency WINDOW-ID [SAMPLES] [SPACING-MS]: how soon the game's window shows the
// cross moved after an arrow key. Built and run by key_latency.sh, which starts the
// game at its title screen.
//
// It goes into a game at level 3, then sends single arrow keys (Left and Right in
// turn, so the cross steps between two columns next to its start point and every key
// is a single step) at least SPACING-MS apart. For each key it polls the window's map
// area, the left 400 of its 640 columns, which holds neither the clock field nor the
// announcement box, and notes when the pixels first differ from those before the key
// and when they first show the picture they settle on (the cross at its new place).
// The figure is the latter; both are printed as distributions. A game is stopped with
// ESC and a new one started before its clock could run out and write over the map.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr double medianTarget = 1000.0 / 60;                 // one frame at 60 Hz
constexpr double p99Target = 2 * 1000.0 / 60;                // two frames
constexpr auto settleQuiet = std::chrono::milliseconds(80);  // no change this long: settled
constexpr auto answerTimeout = std::chrono::seconds(2);
constexpr auto gameLength = std::chrono::seconds(110);  // the clock runs 150 s

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// A failed request (the window not yet or no longer there) is left to the caller,
// which sees an empty grab, instead of ending the program.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// One picture of an area of the window (empty when the window cannot be read).
std::vector<char> grab(Display* d, Window w, const Area& a) {
  XImage* image = XGetImage(d, w, a.x, a.y, a.width, a.height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<char> copy(static_cast<std::size_t>(image->bytes_per_line) * a.height);
  std::memcpy(copy.data(), image->data, copy.size());
  XDestroyImage(image);
  return copy;
}

void sendKey(Display* d, Window w, KeySym sym) {
  XKeyEvent key{};
  key.display = d;
  key.window = w;
  key.root = DefaultRootWindow(d);
  key.time = CurrentTime;
  key.same_screen = True;
  key.keycode = XKeysymToKeycode(d, sym);
  key.type = KeyPress;
  XSendEvent(d, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
  key.type = KeyRelease;
  XSendEvent(d, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
  XFlush(d);
}

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Nearest-rank percentile of sorted figures.
double percentile(const std::vector<double>& sorted, double p) {
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

void printDistribution(const char* label, std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  std::printf("%-22s median %5.1f  p90 %5.1f  p99 %5.1f  max %5.1f  min %5.1f ms\n", label, percentile(figures, 50),
              percentile(figures, 90), percentile(figures, 99), figures.back(), figures.front());
}

// The bounding box of the pixels that differ between two grabs of the same area.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

Box changedBox(const std::vector<char>& a, const std::vector<char>& b, int width, int height, const Area& ignored) {
  Box box;
  if (a.size() != b.size() || height == 0) return box;
  const std::size_t stride = a.size() / height;
  const std::size_t bytes = stride / width;  // per pixel, padding aside
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (x >= ignored.x && x < ignored.x + ignored.width && y >= ignored.y && y < ignored.y + ignored.height)
        continue;
      const std::size_t at = y * stride + x * bytes;
      if (std::memcmp(&a[at], &b[at], bytes) == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

struct Sample {
  double firstChange = -1;    // ms from the key to the first changed picture
  double moved = -1;          // ms to the first picture equal to the settled one
  bool intermediate = false;  // a different picture showed before the settled one
};

// Sends the key and watches the area until its picture has settled.
Sample measure(Display* d, Window w, const Area& area, KeySym sym) {
  const std::vector<char> before = grab(d, w, area);
  if (before.empty()) return {};
  struct Seen {
    Clock::time_point at;
    std::vector<char> picture;
  };
  std::vector<Seen> seen;
  const auto sent = Clock::now();
  sendKey(d, w, sym);
  for (;;) {
    std::vector<char> now = grab(d, w, area);
    const auto at = Clock::now();
    const std::vector<char>& last = seen.empty() ? before : seen.back().picture;
    if (!now.empty() && now != last) seen.push_back({at, std::move(now)});
    if (seen.empty() ? at - sent > answerTimeout : at - seen.back().at > settleQuiet) break;
  }
  Sample s;
  if (seen.empty()) return s;
  s.firstChange = Ms(seen.front().at - sent).count();
  const std::vector<char>& settled = seen.back().picture;
  for (const Seen& one : seen)
    if (one.picture == settled) {
      s.moved = Ms(one.at - sent).count();
      break;
    }
  s.intermediate = seen.front().picture != settled;
  return s;
}

void startGame(Display* d, Window w) {
  sendKey(d, w, XK_1);  // the level menu
  pause(0.6);
  sendKey(d, w, XK_3);  // level 3: the game screen, the place's name and its tones
  pause(1.8);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: key_latency WINDOW-ID [SAMPLES] [SPACING-MS]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(ignoreError);
  const Window w = std::strtoul(argv[1], nullptr, 0);
  const int samples = argc > 2 ? std::atoi(argv[2]) : 200;
  const double spacing = (argc > 3 ? std::atof(argv[3]) : 300) / 1000;
  if (samples < 1 || spacing < 0.3) {
    std::fprintf(stderr, "need at least one sample and a spacing of at least 300 ms\n");
    return 2;
  }

  // The window at its full size (it is resized from the text screen's to the picture's).
  XWindowAttributes attributes{};
  for (int tries = 0;; ++tries) {
    if (XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable &&
        attributes.width * 200 == attributes.height * 640)
      break;
    if (tries == 100) {
      std::fprintf(stderr, "the window is not a shown 640x200 picture (%dx%d); run with --aspect square\n",
                   attributes.width, attributes.height);
      return 1;
    }
    pause(0.1);
  }
  const Area whole{0, 0, attributes.width, attributes.height};
  const Area map{0, 0, attributes.width * 400 / 640, attributes.height};
  // The grab's own cost, which bounds the resolution of every figure.
  const auto grabStart = Clock::now();
  for (int i = 0; i < 50; ++i) grab(d, w, map);
  const double grabMs = Ms(Clock::now() - grabStart).count() / 50;
  std::printf("window %dx%d, map area %dx%d, one grab of it %.3f ms\n", whole.width, whole.height, map.width,
              map.height, grabMs);

  startGame(d, w);
  auto gameStart = Clock::now();

  // The first key: what it changes outside the clock field must lie in the map area,
  // or the measurement would miss the cross.
  {
    // The clock field, text row 5 from column 67, in window pixels.
    const Area clock{528 * whole.width / 640, 32 * whole.height / 200, 88 * whole.width / 640,
                     8 * whole.height / 200};
    const std::vector<char> before = grab(d, w, whole);
    const Sample first = measure(d, w, map, XK_Left);
    const std::vector<char> after = grab(d, w, whole);
    if (first.moved < 0) {
      std::fprintf(stderr, "the first arrow key changed nothing within 2 s: not in a game?\n");
      return 1;
    }
    const Box box = changedBox(before, after, whole.width, whole.height, clock);
    std::printf("the cross's step changed x %d..%d, y %d..%d of the window\n", box.left, box.right, box.top,
                box.bottom);
    if (box.empty() || box.right >= map.width || box.bottom >= map.height) {
      std::fprintf(stderr, "the cross's step is not inside the map area\n");
      return 1;
    }
    pause(spacing);
  }

  std::vector<double> moved, firstChange;
  int intermediates = 0, misses = 0;
  KeySym sym = XK_Right;
  for (int i = 0; i < samples; ++i) {
    if (Clock::now() - gameStart > gameLength) {
      sendKey(d, w, XK_Escape);  // back to the title screen, then a new game
      pause(1.5);
      startGame(d, w);
      gameStart = Clock::now();
      sym = XK_Left;  // the cross starts on the start point again
    }
    const auto begun = Clock::now();
    const Sample s = measure(d, w, map, sym);
    sym = sym == XK_Left ? XK_Right : XK_Left;
    if (s.moved < 0) {
      ++misses;
      std::fprintf(stderr, "sample %d: no change within 2 s\n", i + 1);
      if (misses > 3) return 1;
    } else {
      moved.push_back(s.moved);
      firstChange.push_back(s.firstChange);
      intermediates += s.intermediate;
    }
    pause(std::max(0.0, spacing - std::chrono::duration<double>(Clock::now() - begun).count()));
  }
  sendKey(d, w, XK_Escape);
  XCloseDisplay(d);
  if (moved.empty()) return 1;

  std::printf("%zu samples (%d without an answer), keys %.0f ms apart\n", moved.size(), misses, spacing * 1000);
  printDistribution("first change", firstChange);
  printDistribution("cross moved", moved);
  std::printf("pictures between the old and the new cross: %d of %zu\n", intermediates, moved.size());
  std::sort(moved.begin(), moved.end());
  const double median = percentile(moved, 50), p99 = percentile(moved, 99);
  const bool ok = median <= medianTarget && p99 <= p99Target && misses == 0;
  std::printf("targets: median <= %.1f ms (%s), p99 <= %.1f ms (%s)\n", medianTarget,
              median <= medianTarget ? "met" : "MISSED", p99Target, p99 <= p99Target ? "met" : "MISSED");
  return ok ? 0 : 1;
}
