#pragma once
// The windowed host: shows the display in an SDL window, turns key presses and typed
// text into KeyCodes, plays tones, tells the time. The game runs on the main thread
// and calls the host constantly; the host presents, reads events and idles from
// those calls, so nothing of the game has to ask for it.
#include <SDL.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "hosts/common/keys/pending_keys.h"
#include "hosts/common/sound/tone_synth.h"
#include "hosts/common/time/host_clock.h"
#include "hosts/common/view/drawing_pace.h"
#include "hosts/common/view/shown_view.h"
#include "hosts/common/view/view_geometry.h"
#include "hosts/common/view/view_render.h"
#include "hosts/sdl/options.h"
#include "hosts/sdl/sdl_audio.h"
#include "machine/host.h"
#include "machine/picture.h"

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
  std::string audioFailure() const { return audio_ && !audio_->usable() ? audio_->failure() : std::string(); }

  DisplayCard displayCard() const override { return options_.display; }
  void attach(const Framebuffer& display) override;
  void displayChanged() override;
  double timeOfDay() override;
  void collectKeys(KeyBuffer& buffer) override;
  double elapsed() override { return clock_.seconds(); }
  // Sleeps to a quiet step the game names: keys come from a person.
  void wait(const Wait& wait, KeyBuffer& buffer) override;
  void startTone(int frequency, double ticks) override;

  // How long the audio device took to wake for the last tone after a rest (seconds).
  double lastAudioWake() const { return audio_ ? audio_->lastWakeSeconds() : 0; }
  bool audioAwake() const { return audio_ && audio_->awake(); }
  // When the last tone that followed no other was asked for and sounded (host time).
  ToneSynth::Start lastLoneToneStart() { return synth_.lastLoneStart(); }

 private:
  void waitUntil(double until, KeyBuffer& buffer);
  void idle(std::optional<double> clockStep, KeyBuffer& buffer, bool keyEnds);
  void pumpEvents();
  void handle(const SDL_Event& event);
  void waitForEvent(double seconds);  // at most this long; for ever when infinite
  void endIfClosed() const;
  void markDirty();  // the picture must be shown again
  void presentIfDue();
  double untilPresentDue() const;  // how long until a waiting picture may be shown
  void pace(double seconds);
  void present();
  void fitWindow(int mode, Size picture);
  void copyToWindow(SDL_Surface* surface, RowSpan rows);
  void restAudioIfSilent();
  double untilAudioRests() const;  // how long until the silent audio device rests

  WindowOptions options_;
  MonotonicClock clock_;
  LocalTimeOfDay localTime_;
  SDL_Window* window_ = nullptr;
  int shownMode_ = -1;  // the mode the window was last sized for
  bool windowShown_ = false;

  const Framebuffer* display_ = nullptr;
  bool dirty_ = false;
  double dirtySince_ = 0;  // when the first change not yet shown was made
  double lastPresent_ = 0;
  double refreshInterval_ = 1.0 / 60;
  DrawingPace pace_;
  // What the window shows: the picture, and the window's pixels drawn from it, so that
  // a change redraws only the rows it touches.
  ShownView shown_;
  bool redrawAll_ = true;  // the window lost its pixels (exposed, resized) or the mode changed

  PendingKeys pendingKeys_;
  bool closed_ = false;
  double lastPump_ = -1;

  ToneSynth synth_;
  std::unique_ptr<SdlAudio> audio_;
  double toneEnd_ = -1;  // host time at which the last tone queued ends
};

}  // namespace zed
