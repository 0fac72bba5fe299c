#pragma once
// The windowed host: shows the display in an SDL window, turns key presses and typed
// text into KeyCodes, plays tones, tells the time. The game runs on the main thread
// and calls the host constantly; the host presents, reads events and idles from
// those calls, so nothing of the game has to ask for it.
#include <SDL.h>

#include <deque>
#include <memory>
#include <stdexcept>

#include "host_clock.h"
#include "options.h"
#include "platform/host.h"
#include "platform/snapshot.h"
#include "sdl_audio.h"
#include "platform/tone_synth.h"
#include "platform/view_geometry.h"

namespace zed {

// No window could be opened; what() names the cause in one line.
struct DisplayOpenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SdlHost : public Host {
 public:
  explicit SdlHost(const WindowOptions& options);  // throws DisplayOpenError
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Why there is no sound although it was not muted (empty when there is sound).
  std::string audioFailure() const { return audio_ ? audio_->failure() : std::string(); }

  bool offersMode(int mode) const override;
  void attach(const Display& display) override;
  void displayChanged() override;
  double timeOfDay() override;
  void collectKeys(KeyBuffer& buffer) override;
  double elapsed() override { return clock_.seconds(); }
  void waitUntil(double until, KeyBuffer& buffer) override;
  void startTone(int frequency, double ticks, double seconds) override;

 private:
  enum class LastCall { other, clock, drawing };

  void pumpEvents();
  void handle(const SDL_Event& event);
  void deliverKeys(KeyBuffer& buffer);
  void idle(double seconds);  // waits for an event, at most this long
  void endIfClosed() const;
  void markDirty();  // the picture must be shown again
  void presentIfDue();
  void pace(double seconds);
  void present();
  void fitWindow(int mode, Size picture);
  bool ensureTextures(Size picture, Size enlarged, Size target);
  void upload(const Picture& picture);

  WindowOptions options_;
  MonotonicClock clock_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;    // the picture, one texel per pixel
  SDL_Texture* enlarged_ = nullptr;  // the picture scaled up by whole numbers
  Size sourceSize_{};
  Size enlargedSize_{};
  int shownMode_ = -1;  // the mode the window was last sized for
  bool windowShown_ = false;

  const Display* display_ = nullptr;
  bool dirty_ = false;
  double dirtySince_ = 0;  // when the first change not yet shown was made
  double lastPresent_ = 0;
  double refreshInterval_ = 1.0 / 60;

  std::deque<KeyCode> pendingKeys_;  // arrived while the game was not polling
  bool closed_ = false;
  LastCall lastCall_ = LastCall::other;
  int clockSeries_ = 0;  // clock reads in a row
  int emptyPolls_ = 0;   // key polls in a row that found nothing, without drawing
  double lastPump_ = -1;

  ToneSynth synth_;
  std::unique_ptr<SdlAudio> audio_;
  double toneEnd_ = -1;  // host time at which the last tone queued ends
};

}  // namespace zed
