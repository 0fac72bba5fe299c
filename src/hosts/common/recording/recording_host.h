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
#include <vector>

#include "hosts/common/recording/recording_format.h"
#include "machine/host.h"

namespace zed {

// The map a recording is made on: the built-in map, or a pack's region name (in UTF-8,
// as the header has it) and checksum.
struct RecordedMap {
  std::string name{recordedBuiltinMapName};
  std::string checksum{recordedBuiltinMapChecksum};
};

class RecordingHost : public Host {
 public:
  using Sink = std::function<void(std::string_view bytes)>;
  // Writes the header to `sink` at once, and each entry as it comes. `map` names the map
  // played: the built-in map unless a map pack's region name and checksum are given;
  // `assists` the header's assist lines ("time 300"), none without assists; `described`
  // its descriptive lines ("player NAME\n"), which change nothing in play.
  RecordingHost(Host& inner, DisplayCard display, Sink sink, RecordedMap map = {},
                std::vector<std::string> assists = {}, std::string described = {});

  // The checksum of the game state, for the checksums every clock second (none: 0).
  void setStateChecksum(std::function<std::uint32_t()> checksum) { stateChecksum_ = std::move(checksum); }
  // Ends the recording with the final checksums. `end` and `status` say how the program
  // ended (by itself, or with an error nobody traps); a run the inner host ended (the
  // window closed) is recorded as such, whatever `end` says.
  void finish(RunEnd end, int status);
  // The bytes that end a copy of the recording so far taken now, mid-session (the
  // page's recording()): the checksums of this moment at the seam call under way, or at
  // the last one when nothing was drawn since it returned, so that the copy plays to
  // exactly this picture. Empty when that cannot be said (the program is drawing
  // between two calls; the copy then plays to the call after its last entry).
  std::string midSessionMark() const;

  // Every call goes on to the inner host as it came; those that read something are
  // counted and what they read is kept.
  DisplayCard displayCard() const override { return inner_.displayCard(); }
  void attach(const Framebuffer& display) override;
  void displayChanged() override { inner_.displayChanged(); }
  double timeOfDay() override;
  void collectKeys(KeyBuffer& buffer) override;
  double elapsed() override;
  void wait(const Wait& wait, KeyBuffer& buffer) override;
  void startTone(int frequency, double ticks) override { inner_.startTone(frequency, ticks); }

 private:
  void write(RecordingEntry entry);
  void noteKeys(std::size_t before, const KeyBuffer& buffer);
  template <typename Call>
  void callInner(Call&& call);  // notes a run the inner host ends
  std::uint32_t stateChecksum() const { return stateChecksum_ ? stateChecksum_() : 0; }

  Host& inner_;
  Sink sink_;
  std::int64_t tick_;           // the last clock reading
  std::int64_t checkedSecond_;  // the clock second of the last checksum
  RecordingEncoder encoder_;
  std::string pending_;  // the bytes of one entry on their way to the sink
  const Framebuffer* display_ = nullptr;
  std::function<std::uint32_t()> stateChecksum_;
  std::uint64_t call_ = 0;
  std::uint64_t micros_ = 0;
  std::optional<std::uint64_t> endedByHostAt_;
  std::optional<int> hostStatus_;
  bool finished_ = false;
  bool inCall_ = false;                // inside a seam call of the program
  std::uint64_t changesAtReturn_ = 0;  // the display's changes when the last call returned
};

}  // namespace zed
