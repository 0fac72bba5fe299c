/*
 * Plays one recording and writes the outputs asked for. playRecording loads it and hands it to a
 * RecordingRun, which opens the tones file and creates the map dump before playing, so a bad path
 * for either fails before the run. Callbacks collect tones and the map text during play; the
 * picture and state are taken from the session afterwards. The exit status is settled last, with a
 * failed write taking precedence over a drift.
 */
#include "replay/recording_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "game/program.h"
#include "game/program_state.h"
#include "machine/picture.h"
#include "mapdata/map_pack.h"
#include "replay/replay_run.h"
#include "session/exit_status.h"
#include "session/playback.h"

namespace zed::replay {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Writes the whole file; returns what went wrong, or "".
std::string writeWhole(const std::string& path, std::string_view text) {
  // Binary mode keeps newlines as they are, and an existing file is emptied on opening. An empty
  // text therefore just creates the file.
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return std::strerror(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  // fclose may change errno, so the write's error is saved first.
  const int error = errno;
  // release() hands the file over so that the deleter does not close it a second time. The close
  // is checked because buffered bytes may reach the disk only then, as on a full disk.
  if (std::fclose(file.release()) != 0 || !written) return std::strerror(written ? errno : error);
  return "";
}

// The run of one recording, with what it writes.
class RecordingRun {
 public:
  // The options are kept by reference and must outlive this object.
  RecordingRun(const Options& options, const Recording& recording, const MapPack* pack)
      : options_(options),
        cutShort_(recording.cutShort),
        session_(recording, pack),
        host_(session_.host()),
        program_(session_.program()) {}

  int run(std::ostream& out, std::ostream& err) {
    if (!options_.tonesFile.empty()) {
      tones_.reset(std::fopen(options_.tonesFile.c_str(), "wb"));
      if (!tones_) return cannotWrite(options_.tonesFile, "--tones", std::strerror(errno), err);
      // The callback holds this, so the object must stay in place while the session plays. A short
      // write only sets a flag, which writeOutputs reports once the run is over.
      host_.onTone([this](double start, int frequency, double ticks) {
        const std::string line = toneLine(start, frequency, ticks);
        if (std::fwrite(line.data(), 1, line.size(), tones_.get()) != line.size()) tonesFailed_ = true;
      });
    }
    if (!options_.dumpMapFile.empty()) {
      // Created before the run, as with a script; written once loading is done.
      if (std::string wrong = writeWhole(options_.dumpMapFile, ""); !wrong.empty())
        return cannotWrite(options_.dumpMapFile, "--dump-map", wrong, err);
      // The text is taken when loading ends, so later changes to the map do not show in it. If the
      // hook never runs, mapDump_ stays unset and the file stays empty.
      program_.hooks.loaded = [this](const Program& program) { mapDump_ = mapDumpText(program.map); };
    }

    const PlaybackEnd end = session_.run();
    std::string ending = end.ending;
    if (end.stopped) ending = "the recording was cut short; played to its last whole entry";
    // Cut within its end entry, the run may end by itself before the entries run out.
    if (cutShort_ && end.drift.empty())
      err << "zedividud-replay: " << options_.recordingFile
          << ": the recording stops before the end of the run (cut short); played up to its last whole entry\n";

    // Outputs come before the drift check, so a run that drifted still leaves its picture and
    // state for comparison.
    if (int status = writeOutputs(err); status != 0) return status;
    if (!end.drift.empty()) {
      err << "zedividud-replay: " << options_.recordingFile << ": " << end.drift << "\n";
      return exitCode(ExitStatus::drift);
    }
    out << "played " << options_.recordingFile << " to " << secondsText(host_.moment())
        << " s: " << host_.checksumsMatched() << " checksums matched, " << ending << "\n";
    return exitCode(ExitStatus::ok);
  }

 private:
  // Prints the message and returns the failure status, so that a caller can return the result
  // directly.
  int cannotWrite(const std::string& path, const char* option, const std::string& why, std::ostream& err) {
    err << "zedividud-replay: cannot write " << path << " (" << option << "): " << why << "\n";
    return exitCode(ExitStatus::failure);
  }

  int writeOutputs(std::ostream& err) {
    if (tones_) {
      // Closing flushes the last tones, so a failure here counts as a failed write.
      const bool closed = std::fclose(tones_.release()) == 0;
      if (tonesFailed_ || !closed) return cannotWrite(options_.tonesFile, "--tones", std::strerror(errno), err);
    }
    if (mapDump_) {
      if (std::string wrong = writeWhole(options_.dumpMapFile, *mapDump_); !wrong.empty())
        return cannotWrite(options_.dumpMapFile, "--dump-map", wrong, err);
    }
    if (!options_.finalSnapFile.empty()) {
      const Framebuffer& display = session_.screen().display();
      const std::string text = options_.finalSnapFile.ends_with(".pbm") ? pbmText(display) : gridText(display);
      if (std::string wrong = writeWhole(options_.finalSnapFile, text); !wrong.empty())
        return cannotWrite(options_.finalSnapFile, "--final-snap", wrong, err);
    }
    if (!options_.finalStateFile.empty()) {
      if (std::string wrong = writeWhole(options_.finalStateFile, programStateText(program_)); !wrong.empty())
        return cannotWrite(options_.finalStateFile, "--final-state", wrong, err);
    }
    // 0 tells run to go on to the drift check.
    return 0;
  }

  const Options& options_;
  bool cutShort_;
  // Must stay declared before host_ and program_, which refer to objects it provides: members are
  // initialized in the order of declaration.
  PlaybackSession session_;
  PlaybackHost& host_;
  Program& program_;
  File tones_;
  bool tonesFailed_ = false;
  std::optional<std::string> mapDump_;
};

}  // namespace

int playRecording(const Options& options, std::ostream& out, std::ostream& err, const MapPack* pack) {
  // load is declared before run, so the recording is still there when the run is destroyed.
  const RecordingLoad load = loadRecording(options.recordingFile, pack);
  if (!load.recording) {
    err << "zedividud-replay: " << load.error << "\n";
    return exitCode(ExitStatus::badInput);
  }
  // The machine is large (display, map tables); keep it off the stack.
  auto run = std::make_unique<RecordingRun>(options, *load.recording, pack);
  return run->run(out, err);
}

}  // namespace zed::replay
