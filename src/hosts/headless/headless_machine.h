#pragma once
// The virtual machine behind the headless host: a clock that advances by a fixed step on
// every clock read and key poll, keys typed at scripted times, a log of every tone, and
// actions run when the virtual clock reaches their time. Where the game can only repeat
// itself, the clock jumps straight to the next key, the clock's next step or the stop
// time, so a run spends its time on what happens rather than on waiting. A plain class,
// so that a sanitized build checks no dynamic type on each of its many calls.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "machine/display_card.h"
#include "machine/framebuffer.h"
#include "machine/key_buffer.h"
#include "machine/keycode.h"

namespace zed {

struct ToneRecord {
  double start = 0;  // virtual seconds since the host started
  int frequency = 0;
  double ticks = 0;
  double seconds = 0;
};

// Thrown from the host when the virtual clock reaches the stop time.
struct RunStopped {
  double at = 0;
};

// The repeats of a key held down: at `first`, `first + interval`, ... `count` of them.
struct KeyRepeats {
  double first = 0;
  double interval = 0;
  std::int64_t count = 0;
};

struct HeadlessOptions {
  DisplayCard display = DisplayCard::cga;
  double startTimeOfDay = 12 * 3600.0;  // local time of day at start, in seconds
  double step = 0.0005;                 // virtual seconds per clock read or key poll
  std::optional<double> stopAt;         // throw RunStopped once elapsed() reaches this
};

class HeadlessMachine {
 public:
  explicit HeadlessMachine(HeadlessOptions options = {});

  // What HeadlessHost offers its users; each call is described there.
  void typeKey(double at, KeyCode key);
  void holdKey(double at, KeyCode key, KeyRepeats repeats);
  void at(double at, std::function<void()> action);
  void stopAt(double at) {
    options_.stopAt = at;
    noteDue();
  }
  void onPoll(std::function<void(KeyBuffer&)> hook) { pollHook_ = std::move(hook); }
  void onTone(std::function<void(const ToneRecord&)> hook) { toneHook_ = std::move(hook); }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  const Framebuffer& display() const { return *display_; }
  double now() const { return now_; }
  const HeadlessOptions& options() const { return options_; }
  std::size_t clockReads() const { return clockReads_; }
  std::size_t keyPolls() const { return keyPolls_; }
  std::size_t idles() const { return idles_; }

  // What HeadlessHost answers as a Host
  bool offersMode(int mode) const;
  void attach(const Framebuffer& display) { display_ = &display; }
  double timeOfDay();
  void collectKeys(KeyBuffer& buffer);
  double elapsed() { return now_; }
  void waitUntil(double until, KeyBuffer& buffer);
  void startTone(int frequency, double ticks, double seconds);
  void idleUntil(std::optional<double> clockStep, KeyBuffer& buffer);

 private:
  double timeOfDayAt(double elapsed) const;
  std::optional<double> elapsedAtClockStep(double clockStep) const;
  double firstAtTick(double at, long wanted) const;
  void advanceTo(double t, KeyBuffer* buffer);
  void deliver(KeyBuffer* buffer);
  void noteDue();  // works out dueAt_ again after a change to what is pending

  HeadlessOptions options_;
  const Framebuffer* display_ = nullptr;
  double now_ = 0;
  // A key typed, or the next repeat of one held: each repeat is made as the one before
  // arrives, so a long hold takes no room.
  struct PendingKey {
    KeyCode key;
    KeyRepeats repeats;
    std::int64_t nextRepeat = 0;
  };
  // In time order; keys of the same time in the order they were typed or held.
  using KeyOrder = std::pair<double, std::uint64_t>;
  std::map<KeyOrder, PendingKey> pendingKeys_;
  std::uint64_t keysTyped_ = 0;
  std::multimap<double, std::function<void()>> pendingActions_;
  std::function<void(KeyBuffer&)> pollHook_;
  std::function<void(const ToneRecord&)> toneHook_;
  std::vector<ToneRecord> tones_;
  // The earliest time of a pending key, a pending action or the stop: before it, the
  // clock only moves (the common case on every poll and clock read).
  double dueAt_ = std::numeric_limits<double>::infinity();
  std::size_t clockReads_ = 0;
  std::size_t keyPolls_ = 0;
  std::size_t idles_ = 0;
};

}  // namespace zed
