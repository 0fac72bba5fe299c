// zedividud-replay: the real program on a virtual clock, driven by a script of keys,
// pictures and states. See README.md beside this file.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "replay_run.h"
#include "replay_script.h"

namespace {

constexpr int usageStatus = 2;

bool readAll(std::istream& in, std::string& text) {
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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

  std::string text;
  const bool fromInput = options.script == "-";
  const std::string scriptName = fromInput ? "<stdin>" : options.script;
  bool read = false;
  if (fromInput) {
    read = readAll(std::cin, text);
  } else if (std::ifstream file(options.script, std::ios::binary); file) {
    read = readAll(file, text);
  }
  if (!read) {
    std::cerr << "zedividud-replay: cannot read the script " << scriptName << "\n";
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
