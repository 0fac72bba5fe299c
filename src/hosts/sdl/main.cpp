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
#include "hosts/sdl/options.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/errors.h"
#include "machine/screen.h"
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
int play(zed::Host& host, std::FILE* recordTo, const std::string& recordFile, zed::DisplayCard display) {
  std::optional<zed::RecordingHost> recorder;
  int writeError = 0;
  if (recordTo != nullptr) {
    // Each entry goes to the file at once: a crash leaves the entries before it.
    recorder.emplace(host, display, [recordTo, &writeError](std::string_view bytes) {
      if (writeError != 0) return;
      if (std::fwrite(bytes.data(), 1, bytes.size(), recordTo) != bytes.size() || std::fflush(recordTo) != 0)
        writeError = errno != 0 ? errno : EIO;
    });
  }
  const auto sayWriteError = [&] {
    if (writeError != 0)
      std::cerr << "zedividud: the recording " << recordFile << " is incomplete: " << std::strerror(writeError) << "\n";
  };
  zed::Screen screen(recorder ? static_cast<zed::Host&>(*recorder) : host);
  zed::Program program(screen);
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

int showRecording(zed::SdlHost& host, const zed::Recording& recording, const std::string& file) {
  zed::PlaybackHost playback(recording, &host);
  zed::Screen screen(playback);
  zed::Program program(screen);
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
    case ParsedCommandLine::Action::help:
      std::cout << zed::usageText("zedividud");
      return 0;
    case ParsedCommandLine::Action::version:
      std::cout << zed::versionText();
      return 0;
    case ParsedCommandLine::Action::error:
      std::cerr << zed::commandLineErrorText("zedividud", parsed.error);
      return badInputStatus;
    case ParsedCommandLine::Action::play:
      break;
  }

  std::optional<zed::Recording> recording;
  if (!parsed.playFile.empty()) {
    recording = readRecordingFile(parsed.playFile);
    if (!recording) return badInputStatus;
    parsed.options.display = recording->header.display;
  }
  File recordTo;
  if (!parsed.recordFile.empty()) {
    recordTo.reset(std::fopen(parsed.recordFile.c_str(), "wb"));
    if (!recordTo) {
      std::cerr << "zedividud: cannot write the recording " << parsed.recordFile << ": " << std::strerror(errno) << "\n";
      return badInputStatus;
    }
  }

  try {
    zed::SdlHost host(parsed.options);
    if (!parsed.options.mute && !host.audioFailure().empty())
      std::cerr << "zedividud: no sound: " << host.audioFailure() << "\n";
    if (recording) return showRecording(host, *recording, parsed.playFile);
    return play(host, recordTo.get(), parsed.recordFile, parsed.options.display);
  } catch (const zed::DisplayOpenError& error) {
    std::cerr << "zedividud: " << error.what() << "\n";
    return 1;
  }
}
