#pragma once
// The host in a web page: shows the display on a canvas, takes keys and on-screen
// buttons from the page, plays tones through Web Audio, tells the browser's local time.
// The game runs as one call stack; whenever it waits (by the same rule as the window)
// or has drawn for a while without waiting, the host yields to the browser, which
// shows the canvas and delivers input meanwhile.
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/keys/pending_keys.h"
#include "hosts/common/sound/tone_synth.h"
#include "hosts/common/time/host_clock.h"
#include "hosts/common/view/drawing_pace.h"
#include "hosts/common/view/shown_view.h"
#include "hosts/web/page_options.h"
#include "machine/host.h"
#include "machine/picture.h"

namespace zed {

class WebHost : public Host {
 public:
  explicit WebHost(const PageOptions& options);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  DisplayCard displayCard() const override { return options_.display; }
  void attach(const Framebuffer& display) override;
  void displayChanged() override;
  double timeOfDay() override;
  void collectKeys(KeyBuffer& buffer) override;
  double elapsed() override { return clock_.seconds(); }
  // Sleeps to a quiet step the game names: keys come from a person.
  void wait(const Wait& wait, KeyBuffer& buffer) override;
  void startTone(int frequency, double ticks) override;

  // --- for the page ---
  // A key press (the `key` of a browser keydown); whether the game has a use for it.
  bool takeDomKey(const char* key);
  // An on-screen button, named as in the replay scripts (UP, ESC, F1, 0 ...).
  bool takeButton(const char* name);
  const Framebuffer* display() const { return display_; }
  // The monitor's look; a change draws the whole canvas again at the next chance.
  Look look() const { return look_; }
  void setLook(Look look);
  // Sound on or off while the program runs (the tones are kept all the same).
  bool muted() const { return options_.mute; }
  void setMuted(bool muted) { options_.mute = muted; }
  // Shows what the program drew last and has not been shown: at its end, when it will
  // not yield again.
  void showLastPicture() { present(); }
  // Every tone started, as a JSON array of {time, frequency, seconds}.
  const std::string& tonesJson();

 private:
  void markDirty();
  void present();
  void waitUntil(double until, KeyBuffer& buffer);
  void idle(std::optional<double> clockStep, KeyBuffer& buffer, bool keyEnds);
  void yieldFor(double seconds);  // shows what was drawn, then lets the browser run
  void yieldIfLong();             // ... when the game has not yielded for a while

  PageOptions options_;  // its look is look_
  Look look_;
  MonotonicClock clock_;
  LocalTimeOfDay localTime_;
  const Framebuffer* display_ = nullptr;
  bool dirty_ = false;
  double lastYield_ = 0;
  DrawingPace pace_;
  double paceUntil_ = 0;  // drawing runs ahead of its pace until then

  // What the canvas shows, so that a change redraws only the rows it touches.
  ShownView shown_;
  int canvasResets_ = -1;

  PendingKeys pendingKeys_;

  SquareWave wave_;
  double toneEnd_ = -1;  // host time at which the last tone ends
  struct ToneRecord {
    double time;
    int frequency;
    double seconds;
  };
  std::vector<ToneRecord> tones_;
  std::string tonesJson_;
};

}  // namespace zed
