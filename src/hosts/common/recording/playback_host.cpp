/*
 * Replays a recorded session by counting the program's seam calls: timeOfDay, elapsed, collectKeys
 * and wait go through step, which applies the entries recorded for that call number before the
 * method answers. Readings are kept in tick_ and micros_ and hold until an entry changes them. A
 * mismatch throws PlaybackDrift from within the call, and checkEnd, called after the run, compares
 * how it ended. With a presenter, keepPace delays the clock and elapsed readings to the speed
 * asked.
 */
#include "hosts/common/recording/playback_host.h"

#include <algorithm>
#include <cstdio>

#include "machine/errors.h"
#include "machine/keycode.h"
#include "machine/pc_clock.h"

namespace zed {

namespace {

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

const char* endName(RunEnd end) {
  switch (end) {
    case RunEnd::program: return "the program ended by itself";
    case RunEnd::host: return "the window was closed";
    case RunEnd::error: return "an error nobody traps ended the program";
  }
  return "";
}

}  // namespace

PlaybackHost::PlaybackHost(const Recording& recording, Host* presenter)
    : recording_(recording), presenter_(presenter), entries_(recording), tick_(recording.header.startTick) {}

void PlaybackHost::attach(const Framebuffer& display) {
  display_ = &display;
  if (presenter_ != nullptr) presenter_->attach(display);
}

void PlaybackHost::displayChanged() {
  if (presenter_ != nullptr && !skipping()) presenter_->displayChanged();
}

double PlaybackHost::moment() const { return secondsBetweenTicks(recording_.header.startTick, tick_); }

void PlaybackHost::drift(const std::string& what) const {
  char at[64];
  std::snprintf(at, sizeof at, "%.2f", moment());
  throw PlaybackDrift{"drift at " + std::string(at) + " s (seam call " + std::to_string(call_) + "): " + what};
}

// Without an attached display or a state hook, that side counts as 0 and is still compared with
// the recorded value. Both sides must agree before the checksum counts as matched.
void PlaybackHost::checkPicture(const RecordingEntry& entry, const char* what) {
  const std::uint32_t picture = display_ != nullptr ? displayChecksum(*display_) : 0;
  const std::uint32_t state = stateChecksum();
  if (picture != entry.picture)
    drift(std::string("the picture") + what + " differs (checksum " + hex(picture) + ", recorded " +
          hex(entry.picture) + ")");
  if (state != entry.state)
    drift(std::string("the game state") + what + " differs (checksum " + hex(state) + ", recorded " +
          hex(entry.state) + ")");
  ++matched_;
}

void PlaybackHost::apply(const RecordingEntry& entry, Call call, KeyBuffer* buffer) {
  switch (entry.kind) {
    case EntryKind::nextTick:
    case EntryKind::tick:
      if (call != Call::clock) drift("the recording has a clock reading where the program did not read the clock");
      tick_ = entry.tick;
      keepPace(moment());
      break;
    case EntryKind::elapsed:
      if (call != Call::elapsed) drift("the recording has a reading of the elapsed time where the program took none");
      micros_ = entry.micros;
      // The host's elapsed time began with the recording, give or take a moment: it paces
      // what happens between clock readings (a run of tones).
      keepPace(static_cast<double>(micros_) / 1e6);
      break;
    case EntryKind::key:
      if (buffer == nullptr) drift("the recording has a key where the program did not take keys");
      if (!buffer->push(entry.key)) drift("the recording has a key where the type-ahead buffer is full");
      break;
    case EntryKind::checksum: checkPicture(entry, ""); break;
    case EntryKind::end:
      // Only an end that came from the host can fall inside a seam call. For the other ends the
      // program should have made no further call, so reaching one here is drift.
      if (entry.end != RunEnd::host)
        drift(std::string("the program runs on where, in the recording, ") + endName(entry.end));
      checkPicture(entry, " at the end");
      // Set after the last comparison has passed and before the throw, so that checkEnd knows the
      // recorded end is already dealt with.
      endedHere_ = true;
      throw ProgramEnd{entry.status};
  }
}

void PlaybackHost::step(Call call, KeyBuffer* buffer) {
  ++call_;
  if (entries_.peek() == nullptr && recording_.cutShort) throw PlaybackStopped{true};
  // Several entries can belong to one call, such as a clock reading and the checksum after it; a
  // call with none answers with the earlier readings.
  while (entries_.peek() != nullptr && entries_.peek()->call == call_) {
    // Copied first, because next() decodes the following entry into the reader's own entry_.
    const RecordingEntry entry = *entries_.peek();
    entries_.next();
    apply(entry, call, buffer);
  }
  // A recording taken mid-session was taken during this call: its picture is the last.
  if (entries_.peek() == nullptr && recording_.takenMidSession) throw PlaybackStopped{true};
}

// Waits at the presenter until its time reaches the recorded moment `at` (or the latest
// one before it), at the speed asked.
void PlaybackHost::keepPace(double at) {
  if (presenter_ == nullptr) return;
  if (skipping()) return;
  if (!skipped_) {
    skipped_ = true;
    // The picture the skip has come to; without a skip, every change was shown already.
    if (skipUntil_ > 0) presenter_->displayChanged();
  }
  // Runs after each time the presenter has taken keys: it empties viewerKeys_ and gives paceHook_
  // its chance to change speed or pause.
  const auto viewer = [&] {
    while (std::optional<KeyCode> key = viewerKeys_.pop())
      if (*key == keyEscape) throw PlaybackStopped{false};
    if (paceHook_) paceHook_();
  };
  presenter_->collectKeys(viewerKeys_);
  viewer();
  // A speed of 0, below 0 or NaN holds the playback like a pause, which also guards the divisions
  // by speed_ below. The short waits keep the hook responsive, and clearing paceFrom_ keeps the
  // held time from counting as playing time.
  while (paused_ || !(speed_ > 0)) {
    presenter_->wait(Wait::toElapsed(presenter_->elapsed() + 0.05), viewerKeys_);
    viewer();
    paceFrom_.reset();
  }
  paced_ = std::max(paced_, at);
  const double now = presenter_->elapsed();
  // At speed 2 with now = 10 and paced_ = 4, moment 0 falls at 10 - 4 / 2 = 8; a reading at moment
  // 6 is then due at 8 + 6 / 2 = 11.
  if (!paceFrom_) paceFrom_ = now - paced_ / speed_;
  const double due = *paceFrom_ + paced_ / speed_;
  if (due <= now) return;
  presenter_->wait(Wait::toElapsed(due), viewerKeys_);
  viewer();
}

double PlaybackHost::timeOfDay() {
  step(Call::clock, nullptr);
  // A loop of clock reads sees the same tick many times; its start is worked out once.
  if (tick_ != startOfTick_.first) startOfTick_ = {tick_, clockTickStart(static_cast<long>(tick_))};
  return startOfTick_.second;  // within the day, as read
}

double PlaybackHost::elapsed() {
  step(Call::elapsed, nullptr);
  return static_cast<double>(micros_) / 1e6;
}

void PlaybackHost::collectKeys(KeyBuffer& buffer) { step(Call::keys, &buffer); }

void PlaybackHost::wait(const Wait&, KeyBuffer& buffer) { step(Call::keys, &buffer); }

void PlaybackHost::startTone(int frequency, double ticks) {
  // A tone is not counted as a seam call. The hook hears it even while skipping; the presenter
  // does not.
  if (toneHook_) toneHook_(static_cast<double>(micros_) / 1e6, frequency, ticks);
  if (presenter_ != nullptr && !skipping()) presenter_->startTone(frequency, ticks);
}

std::string PlaybackHost::checkEnd(RunEnd end, int status) {
  if (endedHere_) return "";
  const auto at = [&](const std::string& what) {
    char moment[64];
    std::snprintf(moment, sizeof moment, "%.2f", this->moment());
    return "drift at " + std::string(moment) + " s (seam call " + std::to_string(call_) + "): " + what;
  };
  if (entries_.peek() == nullptr) {
    if (recording_.cutShort) return "";  // the recording stops before it says how the run ended
    return at(std::string(endName(end)) + ", after the recording's end");
  }
  const RecordingEntry& entry = *entries_.peek();
  // A run that ends outside a call has its end numbered one past the last call: after 120 calls
  // the entry stands at call 121.
  if (entry.kind != EntryKind::end || entry.call != call_ + 1)
    return at(std::string(endName(end)) + " before the recording's end (seam call " + std::to_string(entry.call) +
              ")");
  if (entry.end != end || entry.status != status)
    return at(std::string(endName(end)) + " with status " + std::to_string(status) + "; in the recording " +
              endName(entry.end) + " with status " + std::to_string(entry.status));
  // checkPicture reports by throwing; the run is already over here, so the message is returned
  // instead.
  try {
    checkPicture(entry, " at the end");
  } catch (const PlaybackDrift& drift) {
    return drift.message;
  }
  return "";
}

}  // namespace zed
