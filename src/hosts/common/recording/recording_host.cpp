/*
 * Passes the program's calls to an inner host and turns what the clock, timer and key calls bring
 * back into entries of a recording. The constructor sends the header to the sink. After that a
 * reading call raises call_, runs the inner call through callInner and hands changed readings or
 * new keys to write, which stamps the call number, encodes and sinks them. Entries are encoded
 * relative to the one before, so they must go out in call order. finish adds the end entry and
 * closes the recording.
 */
#include "hosts/common/recording/recording_host.h"

#include <cmath>

#include "machine/errors.h"
#include "machine/pc_clock.h"

namespace zed {

namespace {

std::int64_t clockSecond(std::int64_t tick) { return tick * 86400 / biosTicksPerDay; }

}  // namespace

RecordingHost::RecordingHost(Host& inner, DisplayCard display, Sink sink, RecordedMap map,
                             std::vector<std::string> assists, std::string described)
    : inner_(inner),
      sink_(std::move(sink)),
      tick_(clockTick(inner.timeOfDay())),
      checkedSecond_(clockSecond(tick_)),
      encoder_(tick_) {
  RecordingHeader header;
  header.program = std::string(programVersion());
  header.display = display;
  header.map = std::move(map.name);
  header.mapChecksum = std::move(map.checksum);
  // The reading behind tick_ counts as no seam call; header and encoder share it, so the first
  // tick difference is taken from startTick.
  header.startTick = tick_;
  header.assists = std::move(assists);
  header.described = std::move(described);
  sink_(recordingHeaderText(header));
}

template <typename Call>
void RecordingHost::callInner(Call&& call) {
  inCall_ = true;
  try {
    call();
  } catch (const ProgramEnd& end) {
    inCall_ = false;
    // Only the first ProgramEnd sets the call and status that finish will use; the exception still
    // goes on to the caller.
    if (!endedByHostAt_) {
      endedByHostAt_ = call_;
      hostStatus_ = end.status;
    }
    throw;
  }
  inCall_ = false;
  changesAtReturn_ = display_ != nullptr ? display_->changes : 0;
}

std::string RecordingHost::midSessionMark() const {
  if (finished_ || call_ == 0 || display_ == nullptr) return {};
  if (!inCall_ && display_->changes != changesAtReturn_) return {};
  RecordingEntry mark;
  mark.call = call_;
  mark.kind = EntryKind::checksum;
  mark.picture = displayChecksum(*display_);
  mark.state = stateChecksum();
  std::string bytes;
  // A copy, since append moves the encoder's call number and the entries still to come are
  // relative to it.
  RecordingEncoder encoder = encoder_;
  encoder.append(mark, bytes);
  return bytes;
}

void RecordingHost::write(RecordingEntry entry) {
  if (finished_) return;
  entry.call = call_;
  pending_.clear();
  encoder_.append(entry, pending_);
  sink_(pending_);
}

void RecordingHost::attach(const Framebuffer& display) {
  display_ = &display;
  inner_.attach(display);
}

double RecordingHost::timeOfDay() {
  ++call_;
  double t = 0;
  callInner([&] { t = inner_.timeOfDay(); });
  const std::int64_t tick = clockTick(t);
  if (tick != tick_) {
    RecordingEntry entry;
    // The remainder keeps midnight an ordinary step: from biosTicksPerDay - 1 to 0 is still
    // nextTick.
    entry.kind = tick == (tick_ + 1) % biosTicksPerDay ? EntryKind::nextTick : EntryKind::tick;
    entry.tick = tick;
    write(entry);
    tick_ = tick;
    // Without a display checkedSecond_ stays put, so a tick change after attach can still bring
    // the checksum.
    if (const std::int64_t second = clockSecond(tick); second != checkedSecond_ && display_ != nullptr) {
      checkedSecond_ = second;
      RecordingEntry check;
      check.kind = EntryKind::checksum;
      check.picture = displayChecksum(*display_);
      check.state = stateChecksum();
      write(check);
    }
  }
  return clockTickStart(static_cast<long>(tick));  // within the day
}

double RecordingHost::elapsed() {
  ++call_;
  double seconds = 0;
  callInner([&] { seconds = inner_.elapsed(); });
  // Rounds down: 1.2345678 s is kept and returned as 1234567 microseconds, and a negative reading
  // as 0.
  const auto micros = static_cast<std::uint64_t>(std::floor(std::max(seconds, 0.0) * 1e6));
  if (micros != micros_) {
    RecordingEntry entry;
    entry.kind = EntryKind::elapsed;
    entry.micros = micros;
    write(entry);
    micros_ = micros;
  }
  return static_cast<double>(micros) / 1e6;
}

void RecordingHost::noteKeys(std::size_t before, const KeyBuffer& buffer) {
  for (std::size_t i = before; i < buffer.size(); ++i) {
    RecordingEntry entry;
    entry.kind = EntryKind::key;
    entry.key = buffer.at(i);
    write(entry);
  }
}

void RecordingHost::collectKeys(KeyBuffer& buffer) {
  ++call_;
  const std::size_t before = buffer.size();
  callInner([&] { inner_.collectKeys(buffer); });
  noteKeys(before, buffer);
}

void RecordingHost::wait(const Wait& wait, KeyBuffer& buffer) {
  ++call_;
  const std::size_t before = buffer.size();
  callInner([&] { inner_.wait(wait, buffer); });
  noteKeys(before, buffer);
}

void RecordingHost::finish(RunEnd end, int status) {
  if (finished_) return;
  RecordingEntry entry;
  entry.kind = EntryKind::end;
  entry.end = endedByHostAt_ ? RunEnd::host : end;
  entry.status = endedByHostAt_ ? *hostStatus_ : status;
  entry.picture = display_ != nullptr ? displayChecksum(*display_) : 0;
  entry.state = stateChecksum();
  // A run the host ended ends at the call it ended in; one the program ended, at the
  // call that never came.
  call_ = endedByHostAt_ ? *endedByHostAt_ : call_ + 1;
  // Must come before finished_ is set, since write drops entries after that. If the program ends
  // after call 57, the entry gets call 58.
  write(entry);
  finished_ = true;
}

}  // namespace zed
