#pragma once
// A virtual machine behind Screen for tests and tools: a clock that advances by a fixed
// step on every clock read and key poll, keys typed at scripted times, a log of every
// tone, and actions run when the virtual clock reaches their time. Where the game can
// only repeat itself, the clock jumps straight to the next key, the clock's next step or
// the stop time, so a run spends its time on what happens rather than on waiting.
#include <functional>
#include <optional>
#include <vector>

#include "hosts/headless/headless_timeline.h"
#include "machine/display_card.h"
#include "machine/framebuffer.h"
#include "machine/host.h"

namespace zed {

struct ToneRecord {
  double start = 0;  // virtual seconds since the host started
  int frequency = 0;
  double ticks = 0;
  double seconds = 0;
};

struct HeadlessOptions {
  DisplayCard display = DisplayCard::cga;
  double startTimeOfDay = 12 * 3600.0;  // local time of day at start, in seconds
  double step = 0.0005;                 // virtual seconds per clock read or key poll
  std::optional<double> stopAt;         // throw RunStopped once elapsed() reaches this
  // Keep every tone for tones() (the tests read them); a long run leaves it off and
  // takes the tones through onTone as they sound, so that memory stays flat.
  bool keepTones = true;
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});

  // The key arrives in the type-ahead buffer once the virtual clock reaches `at`.
  void typeKey(double at, KeyCode key) { timeline_.typeKey(at, std::move(key)); }
  // The key arrives at `at`, then again at each of its repeats, as held down.
  void holdKey(double at, KeyCode key, KeyRepeats repeats) { timeline_.holdKey(at, std::move(key), repeats); }
  // Runs `action` once, as soon as the virtual clock reaches `at` (in time order,
  // after the keys due by then have arrived).
  void at(double at, std::function<void()> action) { timeline_.addAction(at, std::move(action)); }
  // From now on, throw RunStopped once the virtual clock reaches `at`.
  void stopAt(double at) {
    options_.stopAt = at;
    timeline_.setStop(at);
  }
  // Called on every key poll after the keys due have arrived, with the buffer.
  void onPoll(std::function<void(KeyBuffer&)> hook) { pollHook_ = std::move(hook); }
  // Called as each tone starts.
  void onTone(std::function<void(const ToneRecord&)> hook) { toneHook_ = std::move(hook); }

  const std::vector<ToneRecord>& tones() const { return tones_; }  // empty unless kept
  const Framebuffer& display() const { return *display_; }
  double now() const { return timeline_.now(); }
  const HeadlessOptions& options() const { return options_; }
  std::size_t clockReads() const { return clockReads_; }
  std::size_t keyPolls() const { return keyPolls_; }
  std::size_t idles() const { return idles_; }  // waits other than for a tone

  // Host
  DisplayCard displayCard() const override { return options_.display; }
  void attach(const Framebuffer& display) override { display_ = &display; }
  void displayChanged() override {}  // the display is read when asked for
  double timeOfDay() override;
  void collectKeys(KeyBuffer& buffer) override;
  double elapsed() override { return timeline_.now(); }
  void wait(const Wait& wait, KeyBuffer& buffer) override;
  void startTone(int frequency, double ticks) override;

 private:
  HeadlessOptions options_;
  HeadlessTimeline timeline_;
  const Framebuffer* display_ = nullptr;
  std::function<void(KeyBuffer&)> pollHook_;
  std::function<void(const ToneRecord&)> toneHook_;
  std::vector<ToneRecord> tones_;
  std::size_t clockReads_ = 0;
  std::size_t keyPolls_ = 0;
  std::size_t idles_ = 0;
};

}  // namespace zed
