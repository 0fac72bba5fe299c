#include "replay/recording_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "game/assist_options.h"
#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/playback_host.h"
#include "hosts/common/recording_format.h"
#include "machine/errors.h"
#include "machine/picture.h"
#include "machine/screen.h"
#include "mapdata/map_pack.h"
#include "replay/replay_run.h"
#include "shell/startup.h"

namespace zed::replay {

namespace {

constexpr int badInputStatus = 2;
constexpr std::size_t largestRecording = 64u << 20;  // far more than a day of play

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads the whole file; returns what went wrong, or "".
std::string readWhole(const std::string& path, std::string& bytes) {
  const File file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::strerror(errno);
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    bytes.append(buffer, got);
    if (bytes.size() > largestRecording) return "larger than any recording (over 64 MiB)";
  }
  return std::ferror(file.get()) ? std::strerror(errno) : "";
}

// Writes the whole file; returns what went wrong, or "".
std::string writeWhole(const std::string& path, std::string_view text) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return std::strerror(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  const int error = errno;
  if (std::fclose(file.release()) != 0 || !written) return std::strerror(written ? errno : error);
  return "";
}

// The run of one recording, with what it writes.
class RecordingRun {
 public:
  RecordingRun(const Options& options, const Recording& recording, const MapPack* pack, const Assists& assists)
      : options_(options), host_(recording), screen_(host_), program_(screen_) {
    program_.pack = pack;
    program_.assists = assists;
    host_.setStateChecksum([this] { return textChecksum(programStateText(program_)); });
  }

  int run(std::ostream& out, std::ostream& err) {
    if (!options_.tonesFile.empty()) {
      tones_.reset(std::fopen(options_.tonesFile.c_str(), "wb"));
      if (!tones_) return cannotWrite(options_.tonesFile, "--tones", std::strerror(errno), err);
      host_.onTone([this](double start, int frequency, double ticks) {
        const std::string line = toneLine(start, frequency, ticks);
        if (std::fwrite(line.data(), 1, line.size(), tones_.get()) != line.size()) tonesFailed_ = true;
      });
    }
    if (!options_.dumpMapFile.empty()) {
      // Created before the run, as with a script; written once loading is done.
      if (std::string wrong = writeWhole(options_.dumpMapFile, ""); !wrong.empty())
        return cannotWrite(options_.dumpMapFile, "--dump-map", wrong, err);
      program_.hooks.loaded = [this](const Program& program) { mapDump_ = mapDumpText(program.map); };
    }

    std::string drift, ending;
    try {
      const int status = runProgram(program_);
      drift = host_.checkEnd(RunEnd::program, status);
      ending = "ended status " + std::to_string(status);
    } catch (const ScreenError& error) {
      drift = host_.checkEnd(RunEnd::error, error.code);
      ending = "ended with error " + std::to_string(error.code);
    } catch (const PlaybackStopped&) {
      ending = "the recording was cut short; played to its last whole entry";
      err << "zedividud-replay: " << options_.recordingFile
          << ": the recording stops before the end of the run (cut short); played up to its last whole entry\n";
    } catch (const PlaybackDrift& found) {
      drift = found.message;
    }

    if (int status = writeOutputs(err); status != 0) return status;
    if (!drift.empty()) {
      err << "zedividud-replay: " << options_.recordingFile << ": " << drift << "\n";
      return driftStatus;
    }
    out << "played " << options_.recordingFile << " to " << secondsText(host_.moment())
        << " s: " << host_.checksumsMatched() << " checksums matched, " << ending << "\n";
    return 0;
  }

 private:
  int cannotWrite(const std::string& path, const char* option, const std::string& why, std::ostream& err) {
    err << "zedividud-replay: cannot write " << path << " (" << option << "): " << why << "\n";
    return 1;
  }

  int writeOutputs(std::ostream& err) {
    if (tones_) {
      const bool closed = std::fclose(tones_.release()) == 0;
      if (tonesFailed_ || !closed) return cannotWrite(options_.tonesFile, "--tones", std::strerror(errno), err);
    }
    if (mapDump_) {
      if (std::string wrong = writeWhole(options_.dumpMapFile, *mapDump_); !wrong.empty())
        return cannotWrite(options_.dumpMapFile, "--dump-map", wrong, err);
    }
    if (!options_.finalSnapFile.empty()) {
      const Framebuffer& display = screen_.display();
      const std::string text = options_.finalSnapFile.ends_with(".pbm") ? pbmText(display) : gridText(display);
      if (std::string wrong = writeWhole(options_.finalSnapFile, text); !wrong.empty())
        return cannotWrite(options_.finalSnapFile, "--final-snap", wrong, err);
    }
    if (!options_.finalStateFile.empty()) {
      if (std::string wrong = writeWhole(options_.finalStateFile, programStateText(program_)); !wrong.empty())
        return cannotWrite(options_.finalStateFile, "--final-state", wrong, err);
    }
    return 0;
  }

  const Options& options_;
  PlaybackHost host_;
  Screen screen_;
  Program program_;
  File tones_;
  bool tonesFailed_ = false;
  std::optional<std::string> mapDump_;
};

}  // namespace

int playRecording(const Options& options, std::ostream& out, std::ostream& err, const MapPack* pack) {
  std::string bytes;
  if (std::string wrong = readWhole(options.recordingFile, bytes); !wrong.empty()) {
    err << "zedividud-replay: cannot read the recording " << options.recordingFile << ": " << wrong << "\n";
    return badInputStatus;
  }
  const RecordingRead read = readRecording(bytes);
  if (!read.recording) {
    err << "zedividud-replay: cannot play " << options.recordingFile << ": " << read.error << "\n";
    return badInputStatus;
  }
  const std::string refusal = mapRefusal(read.recording->header, playedMapChecksum(pack));
  if (!refusal.empty()) {
    err << "zedividud-replay: cannot play " << options.recordingFile << ": " << refusal << "\n";
    return badInputStatus;
  }
  // The assists it was played with play again.
  Assists assists;
  if (std::string wrong = readAssistLines(read.recording->header.assists, assists); !wrong.empty()) {
    err << "zedividud-replay: cannot play " << options.recordingFile << ": " << wrong << "\n";
    return badInputStatus;
  }
  // The machine is large (display, map tables); keep it off the stack.
  auto run = std::make_unique<RecordingRun>(options, *read.recording, pack, assists);
  return run->run(out, err);
}

}  // namespace zed::replay
