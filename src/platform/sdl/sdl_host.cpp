#include "sdl_host.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/key_mapping.h"
#include "platform/palette.h"
#include "platform/emulated_display.h"
#include "platform/errors.h"
#include "platform/snapshot.h"
#include "sdl_keys.h"

namespace zed {

namespace {

// How long a key poll that finds nothing, and a clock read that follows other clock
// reads, may wait for an event. The game polls in tight loops and its clock moves only
// every 1/18.2 s, so such waits cost it nothing it can see and spare the CPU; a key or
// a close request ends the wait at once. While the game draws between polls (the
// title screen's dots) the poll waits the short time, once idle the longer one.
constexpr double emptyPollWait = 0.001;
constexpr double idlePollWait = 0.004;
constexpr int idleStreak = 50;  // empty polls without drawing before the longer wait
constexpr double clockSeriesWait = 0.002;
constexpr int clockSeriesLength = 3;  // reads in a row before they wait
// The machine the game was made for drew slowly enough for the loading screen's outline
// and dots to be seen growing, and the game screen's outline being drawn. A run of
// drawing with no key poll or clock read in between is paced at this much per drawing
// operation, so that those screens are seen here too (the loading screen for about a
// second). A single change between two polls, such as the cross's step, is not paced.
constexpr double drawingPace = 0.001;
// A tone asked for this soon after the last one ended joins it without a gap. The
// audio runs ToneSynth::startDelay behind, so the join is still ahead of it then.
constexpr double toneJoinTolerance = ToneSynth::startDelay - 0.005;

// The mode the window is first sized for: the one graphics mode of the card, if any.
int firstShownMode(EmulatedDisplay display) {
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

std::string openFailure(const std::string& what) {
  if (environment("SDL_VIDEODRIVER") == nullptr && environment("DISPLAY") == nullptr &&
      environment("WAYLAND_DISPLAY") == nullptr)
    return "cannot open a window: no display to show it on (DISPLAY is not set)";
  if (const char* display = environment("DISPLAY"); display != nullptr && what.empty())
    return std::string("cannot open a window: the display ") + display + " cannot be reached (" + SDL_GetError() + ")";
  return "cannot open a window: " + (what.empty() ? std::string("no video system") : what) + " (" + SDL_GetError() + ")";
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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string message = openFailure("");
    SDL_Quit();
    throw DisplayOpenError(message);
  }

  const int mode = firstShownMode(options_.display);
  const Size shown = shownSize(pictureSize(mode), options_.aspect);
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("ZEDIVIDUD", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             shown.width * options_.scale, shown.height * options_.scale, flags);
  if (window_ == nullptr) {
    const std::string message = openFailure("no window was made");
    SDL_Quit();
    throw DisplayOpenError(message);
  }
  SDL_SetWindowMinimumSize(window_, 160, 100);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    const std::string message = openFailure("no renderer for the window");
    SDL_DestroyWindow(window_);
    SDL_Quit();
    throw DisplayOpenError(message);
  }
  SDL_DisplayMode current{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &current) == 0 &&
      current.refresh_rate > 0)
    refreshInterval_ = 1.0 / std::clamp(current.refresh_rate, 30, 240);
  SDL_StartTextInput();
  // The game has no use for the mouse; its events would only wake the idle waits.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP})
    SDL_EventState(type, SDL_IGNORE);

  if (!options_.mute) audio_ = std::make_unique<SdlAudio>(synth_, clock_);
}

SdlHost::~SdlHost() {
  audio_.reset();  // stops the callback before SDL goes
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlHost::offersMode(int mode) const { return displayOffersMode(options_.display, mode); }

void SdlHost::attach(const Display& display) {
  display_ = &display;
  markDirty();
  // The first picture waits one refresh, so that the start-up's switch from the text
  // screen to graphics does not flash the text screen's window size.
  lastPresent_ = elapsed();
}

// --- calls of the game -------------------------------------------------------------

void SdlHost::displayChanged() {
  if (lastCall_ == LastCall::drawing) pace(drawingPace);
  lastCall_ = LastCall::drawing;
  const double now = elapsed();
  markDirty();
  emptyPolls_ = 0;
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
  if (lastCall_ == LastCall::clock && ++clockSeries_ >= clockSeriesLength) {
    presentIfDue();
    idle(clockSeriesWait);
  } else if (lastCall_ != LastCall::clock) {
    clockSeries_ = 1;
    if (elapsed() - lastPump_ >= 0.001) pumpEvents();
  }
  lastCall_ = LastCall::clock;
  endIfClosed();
  return localTimeOfDay();
}

void SdlHost::collectKeys(KeyBuffer& buffer) {
  lastCall_ = LastCall::other;
  pumpEvents();
  deliverKeys(buffer);
  endIfClosed();
  if (!buffer.empty()) {
    emptyPolls_ = 0;
    return;
  }
  // The poll will find nothing: the game is waiting.
  presentIfDue();
  idle(++emptyPolls_ > idleStreak ? idlePollWait : emptyPollWait);
  deliverKeys(buffer);
  endIfClosed();
}

void SdlHost::waitUntil(double until, KeyBuffer& buffer) {
  lastCall_ = LastCall::other;
  for (;;) {
    pumpEvents();
    deliverKeys(buffer);
    endIfClosed();
    presentIfDue();
    double left = until - elapsed();
    if (left <= 0) return;
    if (dirty_) left = std::min(left, std::max(0.0, lastPresent_ + refreshInterval_ - elapsed()));
    if (left >= 0.001) idle(left);
    else std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
}

void SdlHost::startTone(int frequency, double, double seconds) {
  lastCall_ = LastCall::other;
  if (elapsed() - lastPump_ >= 0.001) pumpEvents();
  endIfClosed();
  const double now = elapsed();
  // A tone asked for as the last one ends (Screen waits for that) joins it in sample
  // time; the host's overshoot of the wait, a fraction of a millisecond, is not heard.
  const bool follows = toneEnd_ >= 0 && now <= toneEnd_ + toneJoinTolerance;
  toneEnd_ = now + seconds;
  if (audio_ && audio_->playing()) synth_.enqueue(frequency, seconds, now, follows);
}

// Lets a little time pass while the game draws, keeping the window responsive.
void SdlHost::pace(double seconds) {
  const double until = elapsed() + seconds;
  for (double left = seconds; left > 0; left = until - elapsed()) {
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

void SdlHost::idle(double seconds) {
  SDL_Event event;
  const int ms = std::max(1, static_cast<int>(seconds * 1000));
  if (SDL_WaitEventTimeout(&event, ms)) {
    handle(event);
    pumpEvents();
  }
}

void SdlHost::handle(const SDL_Event& event) {
  auto queue = [this](KeyCode key) {
    // Like a full type-ahead buffer, keys beyond its size are lost.
    if (pendingKeys_.size() < KeyBuffer::capacity) pendingKeys_.push_back(std::move(key));
  };
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      else markDirty();  // exposed, resized, restored: draw the picture again
      break;
    case SDL_KEYDOWN:
      if (isFullscreenToggle(event.key.keysym)) {
        if (event.key.repeat == 0) {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          markDirty();
        }
      } else if (auto named = namedKeyFor(event.key.keysym)) {
        queue(keyCodeFor(*named));
      }
      break;
    case SDL_TEXTINPUT:
      for (KeyCode& key : keysForText(event.text.text)) queue(std::move(key));
      break;
    default:
      break;
  }
}

void SdlHost::deliverKeys(KeyBuffer& buffer) {
  for (KeyCode& key : pendingKeys_) buffer.push(std::move(key));
  pendingKeys_.clear();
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
  if (dirty_ && elapsed() - lastPresent_ >= refreshInterval_) present();
}

void SdlHost::present() {
  dirty_ = false;
  lastPresent_ = elapsed();
  if (display_ == nullptr) return;
  const Picture picture = renderPicture(*display_);
  const bool valid = picture.width > 0 && picture.height > 0 &&
                     picture.lit.size() == static_cast<std::size_t>(picture.width) * picture.height;
  const Size size = valid ? Size{picture.width, picture.height} : pictureSize(display_->mode);
  if (display_->mode != shownMode_) fitWindow(display_->mode, size);
  if (!windowShown_) {
    SDL_ShowWindow(window_);
    windowShown_ = true;
  }

  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const Rect target = fitRect(shownSize(size, options_.aspect), {outputWidth, outputHeight});
  const Size targetSize{target.width, target.height};
  const Size enlarged = integerEnlargement(size, targetSize);

  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (valid && target.width > 0 && ensureTextures(size, enlarged, targetSize)) {
    upload(picture);
    const SDL_Rect to{target.x, target.y, target.width, target.height};
    if (enlarged_ != nullptr && enlargedSize_ == enlarged &&
        SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_RenderCopy(renderer_, source_, nullptr, nullptr);  // nearest, whole numbers
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, enlarged_, nullptr, &to);  // linear, down to the window
    } else {
      // Whole-number scaling alone (nearest) or no scaling up at all (linear).
      SDL_SetTextureScaleMode(source_, enlarged == targetSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      SDL_RenderCopy(renderer_, source_, nullptr, &to);
    }
  }
  SDL_RenderPresent(renderer_);
}

void SdlHost::fitWindow(int mode, Size picture) {
  shownMode_ = mode;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) != 0) return;
  const Size shown = shownSize(picture, options_.aspect);
  SDL_SetWindowSize(window_, shown.width * options_.scale, shown.height * options_.scale);
}

bool SdlHost::ensureTextures(Size picture, Size enlarged, Size target) {
  if (source_ == nullptr || !(sourceSize_ == picture)) {
    if (source_ != nullptr) SDL_DestroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                picture.width, picture.height);
    sourceSize_ = picture;
    if (source_ == nullptr) return false;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
  }
  // A separate enlargement only when it is neither the picture nor the target itself.
  const bool needed = !(enlarged == picture) && !(enlarged == target);
  if (!needed) {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = nullptr;
    enlargedSize_ = {};
  } else if (enlarged_ == nullptr || !(enlargedSize_ == enlarged)) {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  enlarged.width, enlarged.height);
    enlargedSize_ = enlarged_ != nullptr ? enlarged : Size{};
    if (enlarged_ != nullptr) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  }
  return true;
}

void SdlHost::upload(const Picture& picture) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(source_, nullptr, &pixels, &pitch) != 0) return;
  const ShownColours colours = shownColours(*display_);
  const Uint32 lit = 0xFF000000u | colours.lit, dark = 0xFF000000u | colours.dark;
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
    const std::uint8_t* from = picture.lit.data() + static_cast<std::size_t>(y) * picture.width;
    for (int x = 0; x < picture.width; ++x) row[x] = from[x] ? lit : dark;
  }
  SDL_UnlockTexture(source_);
}

}  // namespace zed
