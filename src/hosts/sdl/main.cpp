// The windowed game: options, the SDL host, the Screen on it, the program; with
// --record a recording host between them, with --play a playback host instead of the
// player.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/playback_host.h"
#include "hosts/common/recording_format.h"
#include "hosts/common/recording_host.h"
#include "hosts/common/small_file.h"
#include "hosts/sdl/options.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "mapdata/map_pack.h"
#include "session/header_lines.h"
#include "shell/startup.h"

namespace {

constexpr int badInputStatus = 2;
constexpr int driftStatus = 3;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint32_t stateChecksum(const zed::Program& program) { return zed::textChecksum(zed::programStateText(program)); }

// The session in the window, recorded to `recordTo` if given. A recording that cannot be
// written whole is said at the end; the game goes on meanwhile.
int play(zed::Host& host, std::FILE* recordTo, const std::string& recordFile, zed::DisplayCard display,
         const zed::MapPack* pack, const std::string& described) {
  std::optional<zed::RecordingHost> recorder;
  int writeError = 0;
  if (recordTo != nullptr) {
    // Each entry goes to the file at once: a crash leaves the entries before it.
    zed::RecordedMap map;
    if (pack != nullptr) map = {pack->name, pack->checksum};
    recorder.emplace(
        host, display,
        [recordTo, &writeError](std::string_view bytes) {
          if (writeError != 0) return;
          if (std::fwrite(bytes.data(), 1, bytes.size(), recordTo) != bytes.size() || std::fflush(recordTo) != 0)
            writeError = errno != 0 ? errno : EIO;
        },
        map, described);
  }
  const auto sayWriteError = [&] {
    if (writeError != 0)
      std::cerr << "zedividud: the recording " << recordFile << " is incomplete: " << std::strerror(writeError)
                << "\n";
  };
  zed::Screen screen(recorder ? static_cast<zed::Host&>(*recorder) : host);
  zed::Program program(screen);
  program.pack = pack;
  if (recorder) recorder->setStateChecksum([&program] { return stateChecksum(program); });
  try {
    const int status = zed::runProgram(program);
    if (recorder) recorder->finish(zed::RunEnd::program, status);
    sayWriteError();
    return status;
  } catch (const zed::ScreenError& error) {
    if (recorder) recorder->finish(zed::RunEnd::error, error.code);
    sayWriteError();
    std::cerr << error.what() << "\n";  // an error the program does not trap
    return 1;
  }
}

int showRecording(zed::SdlHost& host, const zed::Recording& recording, const std::string& file,
                  const zed::MapPack* pack) {
  zed::PlaybackHost playback(recording, &host);
  zed::Screen screen(playback);
  zed::Program program(screen);
  program.pack = pack;
  playback.setStateChecksum([&program] { return stateChecksum(program); });
  std::string drift;
  try {
    drift = playback.checkEnd(zed::RunEnd::program, zed::runProgram(program));
  } catch (const zed::ScreenError& error) {
    drift = playback.checkEnd(zed::RunEnd::error, error.code);
  } catch (const zed::PlaybackStopped& stopped) {
    if (stopped.cutShort) std::cerr << "zedividud: " << file << ": the recording stops here (cut short)\n";
  } catch (const zed::PlaybackDrift& found) {
    drift = found.message;
  }
  if (drift.empty()) return 0;
  std::cerr << "zedividud: " << file << ": " << drift << "\n";
  return driftStatus;
}

std::optional<zed::Recording> readRecordingFile(const std::string& path) {
  const File file(std::fopen(path.c_str(), "rb"));
  std::string bytes, wrong;
  if (!file) {
    wrong = std::strerror(errno);
  } else {
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) bytes.append(buffer, got);
    if (std::ferror(file.get())) wrong = std::strerror(errno);
  }
  if (wrong.empty()) {
    zed::RecordingRead read = zed::readRecording(bytes);
    if (read.recording) return std::move(read.recording);
    wrong = read.error;
  }
  std::cerr << "zedividud: cannot play " << path << ": " << wrong << "\n";
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  using zed::ParsedCommandLine;
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedCommandLine parsed = zed::parseCommandLine(arguments);
  switch (parsed.action) {
    case ParsedCommandLine::Action::help: std::cout << zed::usageText("zedividud"); return 0;
    case ParsedCommandLine::Action::version: std::cout << zed::versionText(); return 0;
    case ParsedCommandLine::Action::error:
      std::cerr << zed::commandLineErrorText("zedividud", parsed.error);
      return badInputStatus;
    case ParsedCommandLine::Action::play: break;
  }

  // A map pack is read and checked whole before the window opens.
  std::optional<zed::MapPack> pack;
  if (!parsed.options.mapFile.empty()) {
    const std::string& path = parsed.options.mapFile;
    const zed::SmallFile file = zed::readSmallFile(path, zed::mapPackMaxBytes);
    if (!file.error.empty()) {
      std::cerr << "zedividud: " << file.error << "\n";
      return badInputStatus;
    }
    zed::PackResult read = zed::parseMapPack(file.bytes);
    if (!read.pack) {
      std::cerr << "zedividud: " << zed::packErrorText(path, read.error) << "\n";
      return badInputStatus;
    }
    pack = std::move(read.pack);
    // The data's credits, as its licence asks, where the player started the game.
    std::cout << "zedividud: map " << path << " (" << pack->checksum << ")\n";
    for (const std::string& line : pack->sources) std::cout << "  source: " << line << "\n";
    for (const std::string& line : pack->licences) std::cout << "  licence: " << line << "\n";
    std::cout.flush();
  }
  std::optional<zed::Recording> recording;
  if (!parsed.playFile.empty()) {
    recording = readRecordingFile(parsed.playFile);
    if (!recording) return badInputStatus;
    const std::string refusal = zed::mapRefusal(recording->header, zed::playedMapChecksum(pack ? &*pack : nullptr));
    if (!refusal.empty()) {
      std::cerr << "zedividud: cannot play " << parsed.playFile << ": " << refusal << "\n";
      return badInputStatus;
    }
    parsed.options.display = recording->header.display;
  }
  File recordTo;
  if (!parsed.recordFile.empty()) {
    recordTo.reset(std::fopen(parsed.recordFile.c_str(), "wb"));
    if (!recordTo) {
      std::cerr << "zedividud: cannot write the recording " << parsed.recordFile << ": " << std::strerror(errno)
                << "\n";
      return badInputStatus;
    }
  }

  try {
    zed::SdlHost host(parsed.options);
    if (!parsed.options.mute && !host.audioFailure().empty())
      std::cerr << "zedividud: no sound: " << host.audioFailure() << "\n";
    const zed::MapPack* map = pack ? &*pack : nullptr;
    if (recording) return showRecording(host, *recording, parsed.playFile, map);
    const std::string described =
        zed::personHeaderLine("player", parsed.player) + zed::personHeaderLine("class", parsed.className);
    return play(host, recordTo.get(), parsed.recordFile, parsed.options.display, map, described);
  } catch (const zed::DisplayOpenError& error) {
    std::cerr << "zedividud: " << error.what() << "\n";
    return 1;
  }
}
