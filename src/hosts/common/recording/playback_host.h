#pragma once
// A Host that plays a recording back: it answers every seam call of the program with
// what the recording says the program read at that place in the sequence of calls, and
// compares the picture and the game state with the recording's checksums. The program
// is deterministic given what it reads, so it runs the recorded session again, exactly;
// the first moment it does not is reported as drift. With a presenter (the window, the
// page), the picture and the tones go there and the playback keeps the recording's pace.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "hosts/common/recording/recording_format.h"
#include "machine/host.h"

namespace zed {

// Thrown from the host at the first moment the run and the recording part.
struct PlaybackDrift {
  std::string message;
};

// Thrown from the host when the recording runs out before its end entry (it was cut
// short), or when the viewer stops the playback (ESC at a presenter).
struct PlaybackStopped {
  bool cutShort = false;
};

class PlaybackHost : public Host {
 public:
  // `recording` must outlive the host; so must `presenter`, if given.
  explicit PlaybackHost(const Recording& recording, Host* presenter = nullptr);

  // The checksum of the game state, compared with the recording's (none: 0).
  void setStateChecksum(std::function<std::uint32_t()> checksum) { stateChecksum_ = std::move(checksum); }
  // Called as each tone starts, with the elapsed time the program read last.
  void onTone(std::function<void(double start, int frequency, double ticks)> hook) { toneHook_ = std::move(hook); }
  // With a presenter: plays at this many times the recorded pace; holds while paused.
  void setSpeed(double speed) {
    if (speed != speed_) paceFrom_.reset();
    speed_ = speed;
  }
  void setPaused(bool paused) { paused_ = paused; }
  // With a presenter: runs without pace, picture or sound until the recorded moment
  // `seconds`, and shows the picture from there (a seek that plays from the start).
  void skipTo(double seconds) { skipUntil_ = seconds; }
  // Called at every clock step of the playback and while paused: the viewer's controls
  // (it may change the speed, or throw to end the run).
  void onPace(std::function<void()> hook) { paceHook_ = std::move(hook); }

  // After the program's run has ended (by itself with `status`, or with the error code
  // `status`): what differs from the recorded end, or "" when nothing does.
  std::string checkEnd(RunEnd end, int status);

  double moment() const;  // recorded seconds since the start, by the clock
  std::uint64_t calls() const { return call_; }
  std::size_t checksumsMatched() const { return matched_; }
  const Framebuffer* display() const { return display_; }

  DisplayCard displayCard() const override { return recording_.header.display; }
  void attach(const Framebuffer& display) override;
  void displayChanged() override;
  double timeOfDay() override;
  void collectKeys(KeyBuffer& buffer) override;
  double elapsed() override;
  // Answered at once with the keys recorded there: the recording's clock readings keep
  // the pace, not the wait.
  void wait(const Wait& wait, KeyBuffer& buffer) override;
  void startTone(int frequency, double ticks) override;

 private:
  enum class Call { clock, elapsed, keys };
  void step(Call call, KeyBuffer* buffer);
  void apply(const RecordingEntry& entry, Call call, KeyBuffer* buffer);
  void checkPicture(const RecordingEntry& entry, const char* what);
  [[noreturn]] void drift(const std::string& what) const;
  void keepPace(double at);
  std::uint32_t stateChecksum() const { return stateChecksum_ ? stateChecksum_() : 0; }

  const Recording& recording_;
  Host* presenter_;
  KeyBuffer viewerKeys_;  // keys typed at the presenter: ESC stops the playback
  const Framebuffer* display_ = nullptr;
  std::function<std::uint32_t()> stateChecksum_;
  std::function<void(double, int, double)> toneHook_;
  EntryReader entries_;  // the next entry to apply
  std::uint64_t call_ = 0;
  std::int64_t tick_;
  std::pair<std::int64_t, double> startOfTick_{-1, 0};  // the last tick read and when it began
  std::uint64_t micros_ = 0;
  std::size_t matched_ = 0;
  bool endedHere_ = false;  // the recorded end was a host's, and this host ended the run
  bool skipping() const { return moment() < skipUntil_; }

  double speed_ = 1;
  bool paused_ = false;
  double skipUntil_ = 0;
  bool skipped_ = false;  // the picture was shown after skipping
  std::function<void()> paceHook_;
  std::optional<double> paceFrom_;  // the presenter's time at moment 0, at this speed
  double paced_ = 0;                // the latest recorded moment kept pace with
};

}  // namespace zed
