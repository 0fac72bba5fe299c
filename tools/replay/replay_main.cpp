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

#include "hosts/common/small_file.h"
#include "machine/quoted_field.h"
#include "mapdata/map_pack.h"
#include "replay/recording_run.h"
#include "replay/replay_check.h"
#include "replay/replay_run.h"
#include "replay/replay_script.h"
#include "replay/summary_run.h"

namespace {

constexpr int usageStatus = 2;
constexpr int failureStatus = 1;
// A script is keys and moments, a few bytes each: this is far more than a long game
// takes, and keeps what parsing holds of it to a few hundred MB.
constexpr std::size_t longestScript = 8 * 1024 * 1024;

// Reads the whole script; returns what went wrong, or "".
std::string readScript(const std::string& path, std::string& text) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(path == "-" ? nullptr : std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
  std::FILE* file = path == "-" ? stdin : opened.get();
  if (file == nullptr) return std::strerror(errno);
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (text.size() + got > longestScript)
      return "longer than " + std::to_string(longestScript / (1024 * 1024)) + " MB, the most a script may hold";
    text.append(buffer, got);
  }
  return std::ferror(file) ? std::strerror(errno) : "";
}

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
  if (!parsed.error.empty()) {
    std::cerr << "zedividud-replay: " << parsed.error << "\n" << usageText();
    return usageStatus;
  }
  const Options& options = parsed.options;

  // A map pack is read and checked whole before the program starts.
  std::optional<zed::MapPack> pack;
  if (!options.mapFile.empty()) {
    const zed::SmallFile file = zed::readSmallFile(options.mapFile, zed::mapPackMaxBytes);
    if (!file.error.empty()) {
      std::cerr << "zedividud-replay: " << file.error << "\n";
      return usageStatus;
    }
    zed::PackResult read = zed::parseMapPack(file.bytes);
    if (!read.pack) {
      std::cerr << "zedividud-replay: " << zed::packErrorText(options.mapFile, read.error) << "\n";
      return usageStatus;
    }
    pack = std::move(read.pack);
  }
  if (!options.recordingFile.empty())
    return flushedStatus(playRecording(options, std::cout, std::cerr, pack ? &*pack : nullptr));
  std::string text;
  const std::string scriptName = options.script == "-" ? "<stdin>" : zed::fileNameText(options.script);
  if (const std::string wrong = readScript(options.script, text); !wrong.empty()) {
    std::cerr << "zedividud-replay: cannot read the script " << scriptName << ": " << wrong << "\n";
    return usageStatus;
  }

  const ScriptResult script = parseScript(text);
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
