// The game in a web page: the page's address gives the options, the web host runs a
// session of the session floor (every session recorded in memory, for the page to
// save), and the page is told how it ended; or, when the page was opened with a
// recording, the player. The page's calls (page_api.cpp) reach the session through the
// PageSession handed over here.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/assist_options.h"
#include "game/program_state.h"
#include "hosts/web/page_bridge.h"
#include "hosts/web/page_options.h"
#include "hosts/web/page_session.h"
#include "hosts/web/web_host.h"
#include "machine/code_page.h"
#include "mapdata/map_pack.h"
#include "session/exit_status.h"
#include "session/map_load.h"
#include "session/map_sheet.h"
#include "session/playback.h"
#include "session/session.h"
#include "session/trace_playback.h"

namespace {

// The screen the program shows, and the place sought on a game's screens.
zed::PageScreen shownScreen(const zed::Program& program) {
  static constexpr std::array<const char*, 8> names = {"loading", "title",   "instructions", "levels",
                                                       "game",    "time-up", "any-key",      "driver-message"};
  zed::PageScreen shown{names.at(static_cast<std::size_t>(program.shown)), {}};
  const int target = program.game.targetIndex;
  if (program.shown >= zed::Shown::game && program.shown <= zed::Shown::anyKey && target >= 1 &&
      target <= program.map.places.size())
    shown.place = zed::utf8FromName(program.map.places.name[static_cast<std::size_t>(target)]);
  return shown;
}

// What the page is told of the program: its picture, state and map.
zed::PageSession pageSession(zed::WebHost& host, const zed::Program& program, const std::string& recording,
                             zed::PlayerControls* player = nullptr) {
  const zed::ShownMap shown = zed::shownMap(program.pack);
  zed::PageMap map{shown.name, shown.checksum, {}, {}};
  if (program.pack != nullptr) map = {shown.name, shown.checksum, program.pack->sources, program.pack->licences};
  zed::PageSession session{host,
                           program.screen.display(),
                           [&program] { return zed::programStateFields(program); },
                           [&program] { return shownScreen(program); },
                           map,
                           recording,
                           player,
                           {},
                           {}};
  session.assists = zed::assistLines(program.assists);
  return session;
}

// A game, recorded in memory for the page to save.
int playGame(const zed::PageOptions& options, const zed::MapPack* pack, const zed::Assists& assists) {
  zed::WebHost host(options);
  std::string recording;
  auto game = std::make_unique<zed::HostSession>(host, options.display, pack, assists,
                                                 [&recording](std::string_view bytes) { recording += bytes; });
  zed::PageSession session = pageSession(host, game->program(), recording);
  session.recorder = game->recorder();
  zed::page::attachSession(&session, options.mute);
  const zed::SessionEnd end = game->run();
  host.showLastPicture();
  zed::page::programEnded(end.status, end.error.c_str());
  zed::page::attachSession(nullptr, options.mute);
  return end.status;
}

// The assists the address asks for win over those remembered; a bad one is noted and
// the remembered one (else none) holds.
zed::Assists pageAssists(std::string_view address, std::string_view remembered, std::string& notes) {
  zed::Assists assists;
  const auto each = [](std::string_view lines, const auto& take) {
    while (!lines.empty()) {
      const std::size_t end = lines.find('\n');
      const std::string_view line = lines.substr(0, end);
      lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
      const std::size_t space = line.find(' ');
      if (space != std::string_view::npos) take(line.substr(0, space), line.substr(space + 1));
    }
  };
  each(remembered, [&](std::string_view name, std::string_view value) {
    zed::Assists tried = assists;
    if (zed::setAssist(tried, name, value).empty()) assists = tried;  // a spoilt memory is forgotten
  });
  each(address, [&](std::string_view name, std::string_view value) {
    zed::Assists tried = assists;
    if (const std::string wrong = zed::setAssist(tried, name, value); !wrong.empty())
      notes += std::string(name) + ": " + wrong + "\n";
    else assists = tried;
  });
  if (const std::string wrong = zed::assistConflict(assists); !wrong.empty()) {
    notes += wrong + "\n";
    assists.keys = {};
  }
  return assists;
}

// A jump of the viewer's: the run starts again and skips to this moment.
struct Seek {
  double to;
};

// The recording the page was opened with, shown at the pace the viewer picks; a jump
// plays it again from the start, without pictures up to the moment.
int playRecording(zed::PageOptions options, const std::string& bytes, const zed::MapPack* pack) {
  const zed::RecordingLoad load = zed::recordingFrom(bytes, pack);
  if (!load.recording) {
    zed::page::playerReady(0, load.error.c_str());
    return zed::exitCode(zed::ExitStatus::badInput);
  }
  const zed::Recording& recording = *load.recording;
  zed::page::playerReady(zed::recordedSeconds(recording), "");
  options.display = recording.header.display;
  zed::WebHost host(options);
  zed::PlayerControls controls;
  const std::string noRecording;
  double skipTo = 0;
  for (;;) {
    auto playback = std::make_unique<zed::PlaybackSession>(recording, pack, &host);
    zed::PlaybackHost& player = playback->host();
    player.skipTo(skipTo);
    player.onPace([&] {
      if (controls.seekTo >= 0) {
        const double to = controls.seekTo;
        controls.seekTo = -1;
        throw Seek{to};
      }
      player.setPaused(controls.paused);
      player.setSpeed(controls.speed);
      zed::page::playerAt(player.moment());
    });
    zed::PageSession session = pageSession(host, playback->program(), noRecording, &controls);
    zed::page::attachSession(&session, options.mute);
    zed::PlaybackEnd end;
    try {
      end = playback->run();
    } catch (const Seek& seek) {
      skipTo = seek.to;
      continue;
    }
    host.showLastPicture();
    zed::page::programEnded(end.status, end.drift.c_str());
    zed::page::attachSession(nullptr, options.mute);
    return end.status;
  }
}

// A copy the caller frees with free() (unused only in a build without the review's calls).
[[maybe_unused]] char* handedOver(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

extern "C" {

#ifndef ZEDIVIDUD_NO_REVIEW_TRACE
// The playback trace (session/playback_trace.h, traceText) of the recording `bytes` (`size` bytes) named `name`,
// played with the map packs given (`packCount` packs laid end to end in `packs`, `packSizes` bytes each); a pack that
// does not read is left out. The review page's own program reads it into the summary. The caller frees the answer.
EMSCRIPTEN_KEEPALIVE char* zed_playback_trace(const char* name, const std::uint8_t* bytes, int size,
                                              const std::uint8_t* packs, const int* packSizes, int packCount) {
  // Sized once and filled in place: what a growing vector needs is code the game has no other use for.
  std::vector<zed::MapPack> loaded(static_cast<std::size_t>(packCount));
  std::size_t read = 0;
  std::size_t at = 0;
  for (int i = 0; i < packCount; ++i) {
    const std::string_view pack(reinterpret_cast<const char*>(packs) + at, static_cast<std::size_t>(packSizes[i]));
    at += pack.size();
    if (zed::PackResult parsed = zed::parseMapPack(pack); parsed.pack) loaded[read++] = std::move(*parsed.pack);
  }
  const std::string_view recording(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  return handedOver(zed::traceText(zed::playbackTrace(name, recording, std::span(loaded).first(read))));
}

#endif

// Checks a map pack (`size` bytes at `bytes`) as the program would load it: "" when it
// would be played, else the reason it is refused, naming `name` and the line.
EMSCRIPTEN_KEEPALIVE const char* zed_check_map(void* p, const char* name, const char* bytes, int size) {
  zed::PageSession& session = *static_cast<zed::PageSession*>(p);
  session.answer = zed::mapPackFrom(name, std::string_view(bytes, static_cast<std::size_t>(size))).error;
  return session.answer.c_str();
}

#ifndef ZEDIVIDUD_NO_REVIEW_TRACE
// The map for a printed test (session/map_sheet.h, mapSheetJson): the built-in map's when `bytes` is null, else
// that of the map pack of `size` bytes at `bytes` named `name`, or why it does not read. The caller frees the answer.
EMSCRIPTEN_KEEPALIVE char* zed_map_sheet(const char* name, const char* bytes, int size) {
  if (bytes == nullptr) return handedOver(zed::builtInSheetJson());
  return handedOver(zed::packSheetJson(name, std::string_view(bytes, static_cast<std::size_t>(std::max(size, 0)))));
}
#endif

}  // extern "C"

int main(int argc, char** argv) {
  // The page passes its address's query, and the look it remembered in the same form;
  // then the assists, one "NAME VALUE" line each, from the address and remembered.
  const zed::PageOptions options = zed::pageOptions(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
  std::string notes;
  for (const std::string& note : options.notes) notes += note + "\n";
  const zed::Assists assists = pageAssists(argc > 3 ? argv[3] : "", argc > 4 ? argv[4] : "", notes);
  zed::page::showAddressNotes(notes.c_str());

  // The map pack the page chose, checked whole before anything is drawn; a refused one
  // leaves the built-in map, with the page showing why.
  std::optional<zed::MapPack> pack;
  if (const zed::page::ChosenMap chosen = zed::page::chosenMap(); !chosen.name.empty()) {
    zed::MapLoad load = zed::mapPackFrom(chosen.name, chosen.bytes);
    if (load.pack) pack = std::move(load.pack);
    else zed::page::mapRefused(load.error.c_str());
  }

  const zed::MapPack* map = pack ? &*pack : nullptr;
  const std::string toPlay = zed::page::recordingToPlay();
  return toPlay.empty() ? playGame(options, map, assists) : playRecording(options, toPlay, map);
}
