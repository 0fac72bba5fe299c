#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "hosts/common/keys/key_mapping.h"
#include "hosts/common/view/palette.h"
#include "hosts/sdl/desktop_fit.h"
#include "hosts/sdl/held_stderr.h"
#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/x11_loss.h"
#include "machine/display_card.h"
#include "machine/errors.h"
#include "machine/idle_watch.h"
#include "machine/picture.h"
#include "machine/quoted_field.h"

namespace zed {

namespace {

// A silent audio device rests this long after the last tone has played: longer than the
// blocks a device holds, so that nothing of the tone is cut off, and short enough that
// it rests between the game's ticks of every second (awake, it wakes the process for
// every block of about 5 ms). It rests only while the game waits for a key.
constexpr double audioRestAfter = 0.05;

// The mode the window is first sized for: the one graphics mode of the card, if any.
int firstShownMode(DisplayCard display) {
  for (int mode : {2, 3})
    if (displayOffersMode(display, mode)) return mode;
  return 0;
}

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Unless the user chose a video driver, only those that show a window to someone:
// SDL would otherwise fall back to an off-screen one nobody sees.
void chooseVideoDrivers() {
  if (environment("SDL_VIDEODRIVER") != nullptr) return;
  std::string drivers;
  if (environment("DISPLAY") != nullptr) drivers += "x11,";
  if (environment("WAYLAND_DISPLAY") != nullptr) drivers += "wayland,";
  drivers += "KMSDRM";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The video drivers named in SDL_VIDEODRIVER (a list, separated by commas).
std::vector<std::string> chosenDrivers(const char* list) {
  std::vector<std::string> drivers;
  std::string name;
  for (const char* c = list;; ++c) {
    if (*c == ',' || *c == '\0') {
      if (!name.empty()) drivers.push_back(name);
      name.clear();
      if (*c == '\0') break;
    } else {
      name += *c;
    }
  }
  return drivers;
}

bool sdlHasDriver(const std::string& name) {
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    if (SDL_strcasecmp(SDL_GetVideoDriver(i), name.c_str()) == 0) return true;
  return false;
}

bool chose(const std::vector<std::string>& drivers, const char* name) {
  return std::any_of(drivers.begin(), drivers.end(),
                     [&](const std::string& driver) { return SDL_strcasecmp(driver.c_str(), name) == 0; });
}

// Why no window could be opened, in one line: `what` is empty when the video system
// itself did not start.
std::string openFailure(const std::string& what) {
  const std::string prefix = "cannot open a window: ";
  const std::string reason = std::string(" (") + SDL_GetError() + ")";
  const char* display = environment("DISPLAY");
  const char* wayland = environment("WAYLAND_DISPLAY");
  const char* chosen = environment("SDL_VIDEODRIVER");
  if (!what.empty()) return prefix + what + reason;
  if (chosen != nullptr) {
    const std::vector<std::string> drivers = chosenDrivers(chosen);
    if (std::none_of(drivers.begin(), drivers.end(), sdlHasDriver)) {
      std::string known;
      for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        known += std::string(i > 0 ? ", " : "") + SDL_GetVideoDriver(i);
      return prefix + "SDL_VIDEODRIVER names no video driver of this SDL: " + quotedField(chosen) + " (it has " +
             known + ")";
    }
    if (!(display != nullptr && chose(drivers, "x11")) && !(wayland != nullptr && chose(drivers, "wayland")))
      return prefix + "the video driver " + quotedField(chosen) + " cannot start" + reason;
  }
  if (display != nullptr) return prefix + "the display " + fieldExcerpt(display) + " cannot be reached" + reason;
  if (wayland != nullptr)
    return prefix + "the Wayland display " + fieldExcerpt(wayland) + " cannot be reached" + reason;
  return prefix + "no display to show it on (DISPLAY is not set)";
}

}  // namespace

SdlHost::SdlHost(const WindowOptions& options) : options_(options) {
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A 640x200 picture needs no GPU: the software renderer draws it in a few
  // milliseconds, and keeps the GL driver stack (over 80 MB resident) out of the process.
  // The environment variables of the same names still override these.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  chooseVideoDrivers();
  // Until the window is open, what the libraries print is held back: a failure is told
  // in one line of ours.
  HeldStderr libraryMessages;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string message = openFailure("");
    SDL_Quit();
    throw DisplayOpenError(message);
  }
  endQuietlyWhenWindowIsLost();

  const int mode = firstShownMode(options_.display);
  const Size size =
      windowSizeOnDisplay(shownSize(pictureSize(mode), options_.aspect), options_.scale, 0, !options_.fullscreen);
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow("ZEDIVIDUD", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
  if (window_ == nullptr) {
    const std::string message = openFailure("no window was made");
    SDL_Quit();
    throw DisplayOpenError(message);
  }
  libraryMessages.release();
  SDL_SetWindowMinimumSize(window_, 160, 100);
  SDL_DisplayMode current{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &current) == 0 &&
      current.refresh_rate > 0)
    refreshInterval_ = 1.0 / std::clamp(current.refresh_rate, 30, 240);
  SDL_StartTextInput();
  // The game has no use for the mouse; its events would only wake the idle waits.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP})
    SDL_EventState(type, SDL_IGNORE);

  if (!options_.mute) audio_ = std::make_unique<SdlAudio>(synth_, clock_);
  toneEnd_ = elapsed();  // a silent device rests a while after the start
}

SdlHost::~SdlHost() {
  audio_.reset();  // stops the callback before SDL goes
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlHost::attach(const Framebuffer& display) {
  display_ = &display;
  markDirty();
  // The first picture waits one refresh, so that the start-up's switch from the text
  // screen to graphics does not flash the text screen's window size.
  lastPresent_ = elapsed();
}

// --- calls of the game -------------------------------------------------------------

void SdlHost::displayChanged() {
  if (const double pause = paceOnDrawing(pace_); pause > 0) pace(pause);
  const double now = elapsed();
  markDirty();
  // The game's next poll shows what it drew since the last, as one picture: a cross
  // erased and drawn one step on is never shown missing. Only a drawing that goes on
  // without a poll for longer than a refresh (the loading screen) is shown as it grows.
  if (now - dirtySince_ >= refreshInterval_ && now - lastPresent_ >= refreshInterval_) {
    pumpEvents();
    endIfClosed();
    present();
  }
}

double SdlHost::timeOfDay() {
  paceOnOther(pace_);
  if (elapsed() - lastPump_ >= 0.001) pumpEvents();
  endIfClosed();
  return localTime_.read();
}

void SdlHost::collectKeys(KeyBuffer& buffer) {
  pumpEvents();
  pendingKeys_.deliverTo(buffer);
  endIfClosed();
  if (!buffer.empty()) {
    paceOnOther(pace_);
    return;
  }
  // The poll will find nothing: show what was drawn, and let drawing take its time.
  presentIfDue();
  if (const double pause = paceOnEmptyPoll(pace_); pause > 0) {
    pace(pause);
    pendingKeys_.deliverTo(buffer);
    endIfClosed();
  }
}

void SdlHost::wait(const Wait& wait, KeyBuffer& buffer) {
  if (wait.until) waitUntil(*wait.until, buffer);
  else idle(wait.quietStep ? wait.quietStep : wait.clockStep, buffer, wait.keyEnds);
}

void SdlHost::waitUntil(double until, KeyBuffer& buffer) {
  paceOnOther(pace_);
  const double now = elapsed();
  WaitEnd end(now, until - now);
  for (;;) {
    pumpEvents();
    pendingKeys_.deliverTo(buffer);
    endIfClosed();
    presentIfDue();
    double left = end.left(elapsed());
    if (left <= 0) return;
    if (dirty_) left = std::min(left, untilPresentDue());
    if (left >= 0.001) waitForEvent(left);
    else std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
}

// Sleeps while the game can only repeat itself. A key ends the sleep only when the game
// waits for one: a timed wait that reads no keys would otherwise find the key still
// waiting on every read, and never sleep at all.
void SdlHost::idle(std::optional<double> clockStep, KeyBuffer& buffer, bool keyEnds) {
  paceOnOther(pace_);
  // The wait below reads the events first anyway; a pump just before it would only
  // cost (each one reads the X connection a few times over).
  if (elapsed() - lastPump_ >= 0.001) pumpEvents();
  pendingKeys_.deliverTo(buffer);
  endIfClosed();
  if (keyEnds && !buffer.empty()) return;
  const double sleep = idleSeconds(clockStep, localTime_.read());
  if (sleep <= 0) return;
  WaitEnd end(elapsed(), sleep);
  for (;;) {
    presentIfDue();
    restAudioIfSilent();
    double wait = end.left(elapsed());
    if (wait <= 0) return;
    if (dirty_) wait = std::min(wait, untilPresentDue());
    if (audio_ && audio_->awake()) wait = std::min(wait, untilAudioRests());
    waitForEvent(std::max(wait, 0.0));
    pendingKeys_.deliverTo(buffer);
    endIfClosed();
    if (keyEnds && !buffer.empty()) return;
  }
}

void SdlHost::startTone(int frequency, double ticks) {
  const double seconds = toneSeconds(ticks);
  paceOnOther(pace_);
  if (elapsed() - lastPump_ >= 0.001) pumpEvents();
  endIfClosed();
  if (!audio_ || !audio_->usable()) return;
  // A resting device wakes first; the wake takes its time, so the tone starts after it.
  const bool woke = !audio_->awake();
  if (woke && !audio_->wake()) return;
  const double now = elapsed();
  // A tone asked for as the last one ends (Screen waits for that) joins it in sample
  // time; the host's overshoot of the wait, a fraction of a millisecond, is not heard.
  const bool follows = !woke && toneFollows(now, toneEnd_);
  toneEnd_ = now + seconds;
  synth_.enqueue(frequency, seconds, now, follows);
}

void SdlHost::restAudioIfSilent() {
  if (audio_ && audio_->awake() && untilAudioRests() <= 0) audio_->rest();
}

double SdlHost::untilAudioRests() const {
  return std::max(toneEnd_, 0.0) + ToneSynth::startDelay + audioRestAfter - clock_.seconds();
}

// Lets a little time pass while the game draws, keeping the window responsive.
void SdlHost::pace(double seconds) {
  WaitEnd end(elapsed(), seconds);
  for (double left = seconds; left > 0; left = end.left(elapsed())) {
    std::this_thread::sleep_for(std::chrono::duration<double>(left));
    if (elapsed() - lastPump_ >= 0.01) {
      pumpEvents();
      endIfClosed();
    }
  }
}

// --- events ------------------------------------------------------------------------

void SdlHost::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  lastPump_ = elapsed();
}

void SdlHost::waitForEvent(double seconds) {
  SDL_Event event;
  bool got = false;
  if (std::isinf(seconds)) {
    got = SDL_WaitEvent(&event) != 0;
  } else {
    // Whole milliseconds, rounded up: waking early would only wait again.
    const double ms = std::ceil(seconds * 1000);
    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::clamp(ms, 1.0, 1e6))) != 0;
  }
  if (got) {
    handle(event);
    pumpEvents();
  } else {
    // The wait read the events as it began and watched for more until now: the next
    // clock read need not read them again.
    lastPump_ = elapsed();
  }
}

void SdlHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
      } else {
        markDirty();  // exposed, resized, restored: draw the whole picture again
        redrawAll_ = true;
      }
      break;
    case SDL_KEYDOWN:
      if (isFullscreenToggle(event.key.keysym)) {
        if (event.key.repeat == 0) {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          markDirty();
          redrawAll_ = true;
        }
      } else if (auto named = namedKeyFor(event.key.keysym)) {
        pendingKeys_.add(keyCodeFor(*named));
      }
      break;
    case SDL_TEXTINPUT:
      for (KeyCode& key : keysForText(event.text.text)) pendingKeys_.add(std::move(key));
      break;
    default: break;
  }
}

void SdlHost::endIfClosed() const {
  if (closed_) throw ProgramEnd{0};
}

// --- the picture -------------------------------------------------------------------

void SdlHost::markDirty() {
  if (!dirty_) dirtySince_ = elapsed();
  dirty_ = true;
}

void SdlHost::presentIfDue() {
  if (dirty_ && untilPresentDue() <= 0) present();
}

// Never more than a refresh away, even when the clock stepped back since the last picture.
double SdlHost::untilPresentDue() const {
  return std::min(lastPresent_ + refreshInterval_ - clock_.seconds(), refreshInterval_);
}

void SdlHost::present() {
  dirty_ = false;
  lastPresent_ = elapsed();
  if (display_ == nullptr) return;
  Picture picture = renderPicture(*display_);
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.lit.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    const Size size = pictureSize(display_->mode);
    picture = Picture{size.width, size.height,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(size.width) * size.height, 0)};
  }
  if (display_->mode != shownMode_) {
    fitWindow(display_->mode, {picture.width, picture.height});
    redrawAll_ = true;
  }
  if (!windowShown_) {
    SDL_ShowWindow(window_);
    windowShown_ = true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return;
  const Size output{surface->w, surface->h};
  const RowSpan rows = updateShownView(shown_, std::move(picture), shownColours(*display_), options_.look,
                                       options_.aspect, PixelOrder::xrgb, output, redrawAll_);
  redrawAll_ = false;
  copyToWindow(surface, rows);
}

// Copies output rows of the view into the window and shows them.
void SdlHost::copyToWindow(SDL_Surface* surface, RowSpan rows) {
  if (rows.empty()) return;
  const int count = rows.last - rows.first + 1;
  std::uint32_t* from =
      shown_.pixels.words.data() + static_cast<std::size_t>(rows.first) * static_cast<std::size_t>(surface->w);
  const Uint32 format = surface->format->format;
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int y = 0; y < count; ++y)
      std::memcpy(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(rows.first + y) * surface->pitch,
                  from + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w),
                  static_cast<std::size_t>(surface->w) * 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else if (SDL_Surface* band = SDL_CreateRGBSurfaceWithFormatFrom(from, surface->w, count, 32, surface->w * 4,
                                                                    SDL_PIXELFORMAT_ARGB8888)) {
    SDL_Rect to{0, rows.first, surface->w, count};
    SDL_BlitSurface(band, nullptr, surface, &to);  // converts to the window's format
    SDL_FreeSurface(band);
  }
  const SDL_Rect shown{0, rows.first, surface->w, count};
  SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
}

void SdlHost::fitWindow(int mode, Size picture) {
  shownMode_ = mode;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) != 0) return;
  const Size size = windowSizeOnDisplay(shownSize(picture, options_.aspect), options_.scale,
                                        SDL_GetWindowDisplayIndex(window_), false);
  SDL_SetWindowSize(window_, size.width, size.height);
}

}  // namespace zed
