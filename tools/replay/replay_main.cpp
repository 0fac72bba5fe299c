// zedividud-replay: the real program on a virtual clock, driven by a script of keys,
// pictures and states. See README.md beside this file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/recording/recording_format.h"
#include "machine/quoted_field.h"
#include "mapdata/map_pack.h"
#include "replay/recording_run.h"
#include "replay/replay_check.h"
#include "replay/replay_run.h"
#include "replay/replay_script.h"
#include "replay/summary_run.h"
#include "session/exit_status.h"
#include "session/input_file.h"
#include "session/map_load.h"

namespace {

constexpr int usageStatus = zed::exitCode(zed::ExitStatus::badInput);
constexpr int failureStatus = zed::exitCode(zed::ExitStatus::failure);

// Standard output written out; a failure (a full disk) is reported as for a file.
int flushedStatus(int status) {
  errno = 0;
  std::cout.flush();
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good()) return status;
  std::cerr << "zedividud-replay: cannot write standard output: "
            << (errno != 0 ? std::strerror(errno) : "write error") << "\n";
  return failureStatus;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zed::replay;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (asksForSummary(args)) return flushedStatus(runSummary(args, std::cout, std::cerr));
  const OptionsResult parsed = parseOptions(args);
  if (parsed.help) {
    std::cout << usageText();
    return flushedStatus(0);
  }
  if (parsed.version) {
    std::cout << "zedividud-replay " << zed::programVersion() << "\n";
    return flushedStatus(0);
  }
  if (!parsed.error.empty()) {
    std::cerr << "zedividud-replay: " << parsed.error << "\n" << usageText();
    return usageStatus;
  }
  const Options& options = parsed.options;
  // No output of a recording's run may overwrite another or an input (a script's run is
  // checked with its script below).
  if (!options.recordingFile.empty()) {
    if (const std::optional<ScriptError> wrong = checkFiles(options, Script{})) {
      std::cerr << "zedividud-replay: " << wrong->message << "\n";
      return usageStatus;
    }
  }

  // A map pack is read and checked whole before the program starts.
  std::optional<zed::MapPack> pack;
  if (!options.mapFile.empty()) {
    zed::MapLoad load = zed::loadMapPack(options.mapFile);
    if (!load.pack) {
      std::cerr << "zedividud-replay: " << load.error << "\n";
      return usageStatus;
    }
    pack = std::move(load.pack);
  }
  if (!options.recordingFile.empty())
    return flushedStatus(playRecording(options, std::cout, std::cerr, pack ? &*pack : nullptr));
  const std::string scriptName = options.script == "-" ? "<stdin>" : zed::fileNameText(options.script);
  const zed::InputFile file = zed::readInputFile(options.script, zed::largestScript, true);
  if (!file.error.empty()) {
    std::cerr << "zedividud-replay: cannot read the script " << scriptName << ": " << file.error << "\n";
    return usageStatus;
  }

  const ScriptResult script = parseScript(file.bytes);
  if (script.error) {
    std::cerr << "zedividud-replay: " << scriptName << ":" << script.error->line << ": " << script.error->message
              << "\n";
    return usageStatus;
  }
  if (const std::optional<ScriptError> wrong = checkRun(options, script.script)) {
    std::cerr << "zedividud-replay: ";
    if (wrong->line > 0) std::cerr << scriptName << ":" << wrong->line << ": ";
    std::cerr << wrong->message << "\n";
    return usageStatus;
  }

  return flushedStatus(runReplay(options, script.script, std::cout, std::cerr, pack ? &*pack : nullptr));
}
