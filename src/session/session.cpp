/*
 * Stacks an optional recorder, a screen and the program on one host, then runs the program. With a
 * recorder, the screen talks to it instead of the host. The way the run ends, by status or by a
 * ScreenError, also closes the recording.
 */
#include "session/session.h"

#include "game/assist_options.h"
#include "game/program_state.h"
#include "hosts/common/recording/recording_format.h"
#include "machine/errors.h"
#include "session/map_load.h"
#include "shell/startup.h"

namespace zed {

namespace {

std::optional<RecordingHost> recorderFor(Host& host, DisplayCard display, const MapPack* pack, const Assists& assists,
                                         RecordingHost::Sink sink, std::string described) {
  std::optional<RecordingHost> recorder;
  if (sink)
    recorder.emplace(host, display, std::move(sink), recordedMap(pack), assistLines(assists), std::move(described));
  return recorder;
}

}  // namespace

std::uint32_t stateChecksum(const Program& program) { return textChecksum(programStateText(program)); }

// Members initialise in declared order, recorder_, screen_, program_, and the later ones are built
// on the earlier, so that order must stay.
HostSession::HostSession(Host& host, DisplayCard display, const MapPack* pack, const Assists& assists,
                         RecordingHost::Sink sink, std::string described)
    : recorder_(recorderFor(host, display, pack, assists, std::move(sink), std::move(described))),
      screen_(recorder_ ? static_cast<Host&>(*recorder_) : host),
      program_(screen_) {
  program_.pack = pack;
  program_.assists = assists;
  // The hook reads program_ through this, so the session must stay at one address.
  if (recorder_) recorder_->setStateChecksum([this] { return stateChecksum(program_); });
}

SessionEnd HostSession::run() {
  SessionEnd end;
  try {
    end.status = runProgram(program_);
    if (recorder_) recorder_->finish(RunEnd::program, end.status);
  } catch (const ScreenError& error) {
    // The recording keeps the error's own code, while the caller gets status 1.
    if (recorder_) recorder_->finish(RunEnd::error, error.code);
    end.status = 1;
    end.error = error.what();
  }
  return end;
}

}  // namespace zed
