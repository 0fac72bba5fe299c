// key_latency WINDOW-ID [ROUNDS]: how long the game's window takes to show the answer
// to a key. At the title screen, once it stands still, it sends "2" (the instructions
// screen follows) and times until the window's pixels first change; then ESC back to
// the title screen, a pause for its dots, and the next round. Prints each figure and
// the worst. Built and run by key_latency.sh.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<char> pixels(Display* d, Window w, int width, int height) {
  XImage* image = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<char> copy(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * height);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: key_latency WINDOW-ID [ROUNDS]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  const Window w = std::strtoul(argv[1], nullptr, 0);
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  XWindowAttributes attributes{};
  XGetWindowAttributes(d, w, &attributes);
  std::vector<double> figures;
  for (int round = 0; round < rounds; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the dots are done
    const std::vector<char> before = pixels(d, w, attributes.width, attributes.height);
    const auto sent = Clock::now();
    sendKey(d, w, XK_2);
    double ms = -1;
    while (Clock::now() - sent < std::chrono::seconds(2)) {
      if (pixels(d, w, attributes.width, attributes.height) != before) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        break;
      }
    }
    if (ms < 0) {
      std::fprintf(stderr, "round %d: the window did not change within 2 s\n", round + 1);
      return 1;
    }
    figures.push_back(ms);
    std::printf("round %d: %.1f ms\n", round + 1, ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sendKey(d, w, XK_Escape);  // back to the title screen
  }
  std::printf("worst %.1f ms of %d rounds (one frame at 60 Hz: 16.7 ms)\n",
              *std::max_element(figures.begin(), figures.end()), rounds);
  XCloseDisplay(d);
  return 0;
}
