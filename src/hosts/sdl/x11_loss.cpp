#include "hosts/sdl/x11_loss.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zed {

namespace {

// The little of Xlib's interface used here, declared so that neither its headers nor
// the library itself are needed to build the game; SDL loads the library at run time.
// XErrorEvent's layout is Xlib's stable ABI.
extern "C" {
struct XDisplay;
struct XErrorEvent {
  int type;
  XDisplay* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
using XErrorHandler = int (*)(XDisplay*, XErrorEvent*);
using XIOErrorHandler = int (*)(XDisplay*);
using XSetErrorHandlerFunction = XErrorHandler (*)(XErrorHandler);
using XSetIOErrorHandlerFunction = XIOErrorHandler (*)(XIOErrorHandler);
}

// Errors that a request on a destroyed window draws.
constexpr unsigned char badWindow = 3;
constexpr unsigned char badDrawable = 9;

// Xlib's handlers get no context, so the handler replaced is kept here, set once.
std::atomic<XErrorHandler> previousErrorHandler{nullptr};

[[noreturn]] void endAsClosed() {
  std::fflush(nullptr);
  std::_Exit(0);  // the connection is gone: SDL cannot close its window or itself
}

extern "C" int onConnectionLost(XDisplay*) { endAsClosed(); }

extern "C" int onError(XDisplay* display, XErrorEvent* error) {
  if (error->error_code == badWindow || error->error_code == badDrawable) endAsClosed();
  const XErrorHandler previous = previousErrorHandler.load();
  return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

void endQuietlyWhenWindowIsLost() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  // SDL has loaded the library and keeps it until SDL_Quit, after the window is gone.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto setError = reinterpret_cast<XSetErrorHandlerFunction>(dlsym(x11, "XSetErrorHandler"));
  auto setIOError = reinterpret_cast<XSetIOErrorHandlerFunction>(dlsym(x11, "XSetIOErrorHandler"));
  if (setError != nullptr && setIOError != nullptr) {
    previousErrorHandler.store(setError(&onError));
    setIOError(&onConnectionLost);
  }
  dlclose(x11);
}

}  // namespace zed
