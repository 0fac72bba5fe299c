// zedividud-replay: the real program on a virtual clock, driven by a script of keys,
// pictures and states. See README.md beside this file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "replay/recording_run.h"
#include "replay/replay_run.h"
#include "replay/replay_script.h"

namespace {

constexpr int usageStatus = 2;

// Reads the whole script; returns what went wrong, or "".
std::string readScript(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return std::cin.bad() ? "read error" : "";
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::strerror(errno);
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
  return std::ferror(file.get()) ? std::strerror(errno) : "";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zed::replay;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const OptionsResult parsed = parseOptions(args);
  if (parsed.help) {
    std::cout << usageText();
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << "zedividud-replay: " << parsed.error << "\n" << usageText();
    return usageStatus;
  }
  const Options& options = parsed.options;
  if (!options.recordingFile.empty()) return playRecording(options, std::cout, std::cerr);

  std::string text;
  const std::string scriptName = options.script == "-" ? "<stdin>" : options.script;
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
  return runReplay(options, script.script, std::cout, std::cerr);
}
