// The windowed game: options, the SDL host, and on it a session of the session floor:
// played (recorded to a file with --record) or, with --play, a recording shown.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/assist_options.h"
#include "hosts/sdl/options.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/quoted_field.h"
#include "session/exit_status.h"
#include "session/file_identity.h"
#include "session/header_lines.h"
#include "session/map_load.h"
#include "session/playback.h"
#include "session/recording_file.h"
#include "session/session.h"

namespace {

constexpr int badInput = zed::exitCode(zed::ExitStatus::badInput);
constexpr int failure = zed::exitCode(zed::ExitStatus::failure);

std::string recordingName(const std::string& path) { return "the recording " + zed::fileNameText(path); }

// The session in the window, recorded to `recordTo` if it is open.
int play(zed::SdlHost& host, zed::RecordingFile& recordTo, const std::string& recordPath, zed::DisplayCard display,
         const zed::MapPack* pack, const zed::Assists& assists, const std::string& described) {
  zed::RecordingHost::Sink sink;
  if (recordTo.isOpen()) {
    recordTo.onFailure([&recordPath](const std::string& why) {
      std::cerr << "zedividud: cannot write " << recordingName(recordPath) << ": " << why
                << "; the game goes on, the recording stops here\n";
    });
    recordTo.putInPlace();
    sink = [&recordTo](std::string_view bytes) { recordTo.write(bytes); };
  }
  auto session = std::make_unique<zed::HostSession>(host, display, pack, assists, std::move(sink), described);
  const zed::SessionEnd end = session->run();
  if (!end.error.empty()) std::cerr << end.error << "\n";  // an error the program does not trap
  if (recordTo.failed()) {
    std::cerr << "zedividud: " << recordingName(recordPath) << " is incomplete\n";
    return failure;
  }
  return end.status;
}

int showRecording(zed::SdlHost& host, const zed::Recording& recording, const std::string& path,
                  const zed::MapPack* pack) {
  auto session = std::make_unique<zed::PlaybackSession>(recording, pack, &host);
  const zed::PlaybackEnd end = session->run();
  const std::string file = zed::fileNameText(path);
  if (end.cutShort) std::cerr << "zedividud: " << file << ": the recording stops here (cut short)\n";
  if (end.drift.empty()) return zed::exitCode(zed::ExitStatus::ok);
  std::cerr << "zedividud: " << file << ": " << end.drift << "\n";
  return zed::exitCode(zed::ExitStatus::drift);
}

// Why --record may not name this file: it is one of the inputs.
std::string overwrittenInput(const zed::ParsedCommandLine& parsed) {
  if (!parsed.options.mapFile.empty() && zed::sameFile(parsed.recordFile, parsed.options.mapFile))
    return "it is the map pack given with --map, which it would overwrite";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  using zed::ParsedCommandLine;
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedCommandLine parsed = zed::parseCommandLine(arguments);
  switch (parsed.action) {
    case ParsedCommandLine::Action::help: std::cout << zed::usageText("zedividud", zed::assistUsageText()); return 0;
    case ParsedCommandLine::Action::version: std::cout << zed::versionText(); return 0;
    case ParsedCommandLine::Action::error:
      std::cerr << zed::commandLineErrorText("zedividud", parsed.error);
      return badInput;
    case ParsedCommandLine::Action::play: break;
  }

  // The assists, checked before anything opens.
  zed::Assists assists;
  for (const auto& [name, value] : parsed.assists) {
    if (const std::string wrong = zed::setAssist(assists, name, value); !wrong.empty()) {
      std::cerr << zed::commandLineErrorText("zedividud", "--" + name + ": " + wrong);
      return badInput;
    }
  }
  if (const std::string wrong = zed::assistConflict(assists); !wrong.empty()) {
    std::cerr << zed::commandLineErrorText("zedividud", wrong);
    return badInput;
  }

  // A map pack is read and checked whole before the window opens.
  std::optional<zed::MapPack> pack;
  if (!parsed.options.mapFile.empty()) {
    zed::MapLoad load = zed::loadMapPack(parsed.options.mapFile);
    if (!load.pack) {
      std::cerr << "zedividud: " << load.error << "\n";
      return badInput;
    }
    pack = std::move(load.pack);
    // The data's credits, as its licence asks, where the player started the game.
    std::cout << "zedividud: map " << zed::fileNameText(parsed.options.mapFile) << " (" << pack->checksum << ")\n";
    for (const std::string& line : pack->sources) std::cout << "  source: " << line << "\n";
    for (const std::string& line : pack->licences) std::cout << "  licence: " << line << "\n";
    std::cout.flush();
  }
  const zed::MapPack* map = pack ? &*pack : nullptr;
  std::optional<zed::Recording> recording;
  if (!parsed.playFile.empty()) {
    zed::RecordingLoad load = zed::loadRecording(parsed.playFile, map);
    if (!load.recording) {
      std::cerr << "zedividud: " << load.error << "\n";
      return badInput;
    }
    recording = std::move(load.recording);
    parsed.options.display = recording->header.display;
  }
  // The recording is begun beside its file and takes its name once the window is open,
  // so that a run that cannot start loses no recording of an earlier one.
  zed::RecordingFile recordTo;
  if (!parsed.recordFile.empty()) {
    std::string wrong = overwrittenInput(parsed);
    if (wrong.empty()) wrong = recordTo.open(parsed.recordFile);
    if (!wrong.empty()) {
      std::cerr << "zedividud: cannot write " << recordingName(parsed.recordFile) << ": " << wrong << "\n";
      return badInput;
    }
  }

  try {
    zed::SdlHost host(parsed.options);
    if (!parsed.options.mute && !host.audioFailure().empty())
      std::cerr << "zedividud: no sound: " << host.audioFailure() << "\n";
    if (recording) return showRecording(host, *recording, parsed.playFile, map);
    const std::string described =
        zed::personHeaderLine("player", parsed.player) + zed::personHeaderLine("class", parsed.className);
    return play(host, recordTo, parsed.recordFile, parsed.options.display, map, assists, described);
  } catch (const zed::DisplayOpenError& error) {
    std::cerr << "zedividud: " << error.what() << "\n";
    return failure;
  }
}
