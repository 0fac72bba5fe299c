#pragma once
// A Host around a real one that records the session: every clock reading that differs
// from the one before, every reading of the elapsed time that differs, every key that
// arrives in the type-ahead buffer, and each clock second the checksums of the picture
// and the game state, each with its place in the sequence of seam calls. The program
// sees the clock at the start of its tick and the elapsed time in whole microseconds:
// what it reads is then exactly what is kept (it uses no finer clock than the tick).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/recording_format.h"
#include "machine/host.h"

namespace zed {

// The map a recording is made on, as its header names it.
struct RecordedMap {
  std::string name{builtinMapName};
  std::string checksum{builtinMapChecksum};
};

class RecordingHost : public Host {
 public:
  using Sink = std::function<void(std::string_view bytes)>;
  // Writes the header to `sink` at once, and each entry as it comes. `map` names the map
  // played: the built-in map unless a map pack's region name and checksum are given.
  RecordingHost(Host& inner, DisplayCard display, Sink sink, RecordedMap map = {}, std::string described = {});

  // The checksum of the game state, for the checksums every clock second (none: 0).
  void setStateChecksum(std::function<std::uint32_t()> checksum) { stateChecksum_ = std::move(checksum); }
  // Ends the recording with the final checksums. `end` and `status` say how the program
  // ended (by itself, or with an error nobody traps); a run the inner host ended (the
  // window closed) is recorded as such, whatever `end` says.
  void finish(RunEnd end, int status);

  bool offersMode(int mode) const override { return inner_.offersMode(mode); }
  void attach(const Framebuffer& display) override;
  void displayChanged() override { inner_.displayChanged(); }
  double timeOfDay() override;
  void collectKeys(KeyBuffer& buffer) override;
  double elapsed() override;
  void waitUntil(double until, KeyBuffer& buffer) override;
  void idleUntil(std::optional<double> clockStep, KeyBuffer& buffer) override;
  void startTone(int frequency, double ticks) override { inner_.startTone(frequency, ticks); }
  // Only where idleUntil may sleep to: no seam call of the program depends on it.
  bool sleepsThroughQuietSteps() const override { return inner_.sleepsThroughQuietSteps(); }

 private:
  void write(RecordingEntry entry);
  void noteKeys(std::size_t before, const KeyBuffer& buffer);
  template <typename Call>
  void callInner(Call&& call);  // notes a run the inner host ends
  std::uint32_t stateChecksum() const { return stateChecksum_ ? stateChecksum_() : 0; }

  Host& inner_;
  Sink sink_;
  long tick_;           // the last clock reading
  long checkedSecond_;  // the clock second of the last checksum
  RecordingEncoder encoder_;
  std::string pending_;  // the bytes of one entry on their way to the sink
  const Framebuffer* display_ = nullptr;
  std::function<std::uint32_t()> stateChecksum_;
  std::uint64_t call_ = 0;
  std::uint64_t micros_ = 0;
  std::optional<std::uint64_t> endedByHostAt_;
  std::optional<int> hostStatus_;
  bool finished_ = false;
};

}  // namespace zed
