// The game in a web page: the page's address gives the options, the web host runs the
// program (every session recorded in memory, for the page to save), and the page is
// told how it ended; or, when the page was opened with a recording, the player.
#include <optional>
#include <string>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/playback_host.h"
#include "hosts/common/recording_format.h"
#include "hosts/common/recording_host.h"
#include "hosts/web/page_bridge.h"
#include "hosts/web/page_options.h"
#include "hosts/web/page_session.h"
#include "hosts/web/web_host.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "mapdata/map_pack.h"
#include "shell/startup.h"

namespace {

std::uint32_t stateChecksum(const zed::Program& program) { return zed::textChecksum(zed::programStateText(program)); }

// A game, recorded in memory for the page to save.
int playGame(const zed::PageOptions& options, const zed::MapPack* pack) {
  int status = 0;
  std::string message;
  zed::WebHost host(options);
  std::string recording;
  zed::RecordedMap map;
  if (pack != nullptr) map = {pack->name, pack->checksum};
  zed::RecordingHost recorder(
      host, options.display, [&recording](std::string_view bytes) { recording += bytes; }, map);
  zed::Screen screen(recorder);
  zed::Program program(screen);
  program.pack = pack;
  recorder.setStateChecksum([&program] { return stateChecksum(program); });
  zed::PageSession session{host, program, recording, {}, {}};
  zed::page::attachSession(&session, options.mute);
  try {
    status = zed::runProgram(program);
    recorder.finish(zed::RunEnd::program, status);
  } catch (const zed::ScreenError& error) {
    message = error.what();  // an error the program does not trap
    status = 1;
    recorder.finish(zed::RunEnd::error, error.code);
  }
  host.showLastPicture();
  zed::page::programEnded(status, message.c_str());
  zed::page::attachSession(nullptr, options.mute);
  return status;
}

// A jump of the viewer's: the run starts again and skips to this moment.
struct Seek {
  double to;
};

// The recording the page was opened with, shown at the pace the viewer picks; a jump
// plays it again from the start, without pictures up to the moment.
int playRecording(zed::PageOptions options, const std::string& bytes, const zed::MapPack* pack) {
  const zed::RecordingRead read = zed::readRecording(bytes);
  if (!read.recording) {
    zed::page::playerReady(0, read.error.c_str());
    return 2;
  }
  const zed::Recording& recording = *read.recording;
  const std::string refusal = zed::mapRefusal(recording.header, zed::playedMapChecksum(pack));
  if (!refusal.empty()) {
    zed::page::playerReady(0, refusal.c_str());
    return 2;
  }
  double length = 0;
  for (const zed::RecordingEntry& entry : recording.entries)
    if (entry.kind == zed::EntryKind::tick || entry.kind == zed::EntryKind::nextTick)
      length = zed::secondsBetweenTicks(recording.header.startTick, entry.tick);
  zed::page::playerReady(length, "");
  options.display = recording.header.display;
  zed::WebHost host(options);
  zed::PlayerControls controls;
  const std::string noRecording;
  double skipTo = 0;
  for (;;) {
    zed::PlaybackHost playback(recording, &host);
    zed::Screen screen(playback);
    zed::Program program(screen);
    program.pack = pack;
    playback.setStateChecksum([&program] { return stateChecksum(program); });
    playback.skipTo(skipTo);
    playback.onPace([&] {
      if (controls.seekTo >= 0) {
        const double to = controls.seekTo;
        controls.seekTo = -1;
        throw Seek{to};
      }
      playback.setPaused(controls.paused);
      playback.setSpeed(controls.speed);
      zed::page::playerAt(playback.moment());
    });
    zed::PageSession session{host, program, noRecording, {}, {}, &controls};
    zed::page::attachSession(&session, options.mute);
    std::string drift;
    int status = 0;
    try {
      status = zed::runProgram(program);
      drift = playback.checkEnd(zed::RunEnd::program, status);
    } catch (const zed::ScreenError& error) {
      status = 1;
      drift = playback.checkEnd(zed::RunEnd::error, error.code);
    } catch (const zed::PlaybackStopped&) {
    } catch (const zed::PlaybackDrift& found) {
      drift = found.message;
    } catch (const Seek& seek) {
      skipTo = seek.to;
      continue;
    }
    if (!drift.empty()) status = 3;
    host.showLastPicture();
    zed::page::programEnded(status, drift.c_str());
    zed::page::attachSession(nullptr, options.mute);
    return status;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The page passes its address's query, and the look it remembered in the same form.
  const zed::PageOptions options = zed::pageOptions(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
  std::string notes;
  for (const std::string& note : options.notes) notes += note + "\n";
  zed::page::showAddressNotes(notes.c_str());

  // The map pack the page chose, checked whole before anything is drawn; a refused one
  // leaves the built-in map, with the page showing why.
  std::optional<zed::MapPack> pack;
  if (const zed::page::ChosenMap chosen = zed::page::chosenMap(); !chosen.name.empty()) {
    zed::PackResult read = zed::parseMapPack(chosen.bytes);
    if (read.pack) pack = std::move(read.pack);
    else zed::page::mapRefused(zed::packErrorText(chosen.name, read.error).c_str());
  }

  const zed::MapPack* map = pack ? &*pack : nullptr;
  const std::string toPlay = zed::page::recordingToPlay();
  return toPlay.empty() ? playGame(options, map) : playRecording(options, toPlay, map);
}
