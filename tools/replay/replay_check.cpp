#include "replay/replay_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "machine/quoted_field.h"

namespace zed::replay {

namespace {

struct Output {
  std::string file;
  int line = 0;       // 0: named on the command line
  std::string named;  // how the message names it
};

std::vector<Output> outputsOf(const Options& options, const Script& script) {
  std::vector<Output> outputs;
  if (!options.tonesFile.empty()) outputs.push_back({options.tonesFile, 0, "the --tones file"});
  if (!options.dumpMapFile.empty()) outputs.push_back({options.dumpMapFile, 0, "the --dump-map file"});
  for (const Command& command : script.commands) {
    if (command.kind == CommandKind::snap || command.kind == CommandKind::state) {
      outputs.push_back({command.file, command.line, "the file of line " + std::to_string(command.line)});
    }
  }
  return outputs;
}

bool holdsControlCharacter(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// One name for one file however it is written: the absolute path with links resolved as
// far as the file system has them. A device (/dev/null) may take any number of outputs.
std::optional<std::string> fileKey(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_character_file(name, error)) return std::nullopt;
  fs::path path = fs::weakly_canonical(fs::absolute(name, error), error);
  if (error) path = fs::absolute(name, error).lexically_normal();
  return path.string();
}

std::string numberText(const char* format, double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

double longestRun(double step) { return std::ldexp(1.0, std::ilogb(step) + 43); }

std::optional<ScriptError> checkRun(const Options& options, const Script& script) {
  const std::vector<Output> outputs = outputsOf(options, script);
  for (const Output& output : outputs) {
    if (holdsControlCharacter(output.file))
      return ScriptError{output.line, "file name " + quotedField(output.file) + " holds a control character"};
  }
  const std::optional<std::string> scriptKey = options.script == "-" ? std::nullopt : fileKey(options.script);
  std::map<std::string, const Output*> seen;
  for (const Output& output : outputs) {
    const std::optional<std::string> key = fileKey(output.file);
    if (!key) continue;
    if (key == scriptKey)
      return ScriptError{output.line, quotedField(output.file) + " is the script itself; it would be overwritten"};
    const auto [earlier, added] = seen.emplace(*key, &output);
    if (!added) {
      return ScriptError{output.line, quotedField(output.file) + " is also " + earlier->second->named +
                                          "; every output needs a file of its own"};
    }
  }

  const double longest = longestRun(options.step);
  const auto beyond = [&](const std::string& what) {
    return what + " lies beyond " + numberText("%.17g", longest) + " s, where the virtual clock's step of " +
           numberText("%g", options.step) + " s no longer counts";
  };
  for (const Command& command : script.commands) {
    if (command.time >= longest)
      return ScriptError{command.line, beyond("time " + numberText("%.17g", command.time))};
    if (commandEnd(command) >= longest)
      return ScriptError{command.line, beyond("the line's end at " + numberText("%.17g", commandEnd(command)))};
  }
  if (options.until) {
    if (*options.until >= longest) return ScriptError{0, beyond("--until " + numberText("%.17g", *options.until))};
  } else if (defaultUntil(script) >= longest) {
    return ScriptError{script.commands.back().line, beyond("one second after this line, where the run stops,")};
  }
  return std::nullopt;
}

}  // namespace zed::replay
