#pragma once
// A session played by a person in a real host (the window, the page): the Screen on the
// host, the program on the Screen, and between the host and the Screen a recording host
// when the session is recorded.
#include <optional>
#include <string>

#include "game/program.h"
#include "hosts/common/recording/recording_host.h"
#include "machine/display_card.h"
#include "machine/host.h"
#include "machine/screen.h"
#include "mapdata/map_pack.h"

namespace zed {

// How the program ended.
struct SessionEnd {
  int status = 0;     // the program's own status, or 1 after an error it does not trap
  std::string error;  // that error's message, or ""
};

// The checksum of the program's state that recordings keep and compare.
std::uint32_t stateChecksum(const Program& program);

// Large (the display, the map tables): make it with std::make_unique.
class HostSession {
 public:
  // Plays on `host` with `pack` (none: the built-in map) and `assists`; recorded to
  // `sink` when given, naming `display` and the assists in the header, and after them its
  // descriptive lines `described` ("player NAME\n").
  HostSession(Host& host, DisplayCard display, const MapPack* pack, const Assists& assists,
              RecordingHost::Sink sink = {}, std::string described = {});
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  Program& program() { return program_; }
  // The session's recorder, or none when it is not recorded.
  const RecordingHost* recorder() const { return recorder_ ? &*recorder_ : nullptr; }
  // Runs the program to its end and ends the recording; a ProgramEnd the host throws
  // (the window closed) ends it as the program's own end would.
  SessionEnd run();

 private:
  std::optional<RecordingHost> recorder_;
  Screen screen_;
  Program program_;
};

}  // namespace zed
