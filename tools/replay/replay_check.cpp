#include "replay/replay_check.h"

#include <sys/stat.h>
#include <unistd.h>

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
  if (!options.finalSnapFile.empty()) outputs.push_back({options.finalSnapFile, 0, "the --final-snap file"});
  if (!options.finalStateFile.empty()) outputs.push_back({options.finalStateFile, 0, "the --final-state file"});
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

// One key for one file however it is reached: its device and inode when it exists (hard
// links, symbolic links, other spellings), else those of its folder and its name, after
// following any symbolic link to a file not there yet. A device (/dev/null) may take any
// number of outputs: none.
std::optional<std::string> fileKey(const std::string& name) {
  std::string path = name;
  for (int links = 0; links < 40; ++links) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
      if (S_ISCHR(info.st_mode)) return std::nullopt;
      return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    }
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    // A link to a file not there yet: the file it would create.
    std::vector<char> target(4097);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size() - 1);
    if (length <= 0) break;
    const std::string to(target.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path = to.starts_with('/') || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path normal = fs::absolute(path, error).lexically_normal();
  struct stat info {};
  if (::stat(normal.parent_path().c_str(), &info) == 0)
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + "/" + normal.filename().string();
  return normal.string();  // no such folder: the output cannot be written anyway
}

std::string numberText(const char* format, double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

double longestRun(double step) { return std::ldexp(1.0, std::ilogb(step) + 43); }

std::optional<ScriptError> checkFiles(const Options& options, const Script& script) {
  const std::vector<Output> outputs = outputsOf(options, script);
  for (const Output& output : outputs) {
    if (holdsControlCharacter(output.file))
      return ScriptError{output.line, "file name " + quotedField(output.file) + " holds a control character"};
  }
  // The inputs, which no output may overwrite.
  struct Input {
    std::optional<std::string> key;
    const char* what;
  };
  const auto inputKey = [](const std::string& name) { return name.empty() ? std::nullopt : fileKey(name); };
  const Input inputs[] = {
      {options.script == "-" ? std::nullopt : inputKey(options.script), " is the script itself"},
      {inputKey(options.mapFile), " is the --map pack"},
      {inputKey(options.recordingFile), " is the --recording file"},
  };
  std::map<std::string, const Output*> seen;
  for (const Output& output : outputs) {
    const std::optional<std::string> key = fileKey(output.file);
    if (!key) continue;
    for (const Input& input : inputs) {
      if (input.key == key)
        return ScriptError{output.line, quotedField(output.file) + input.what + "; it would be overwritten"};
    }
    const auto [earlier, added] = seen.emplace(*key, &output);
    if (!added) {
      return ScriptError{output.line, quotedField(output.file) + " is also " + earlier->second->named +
                                          "; every output needs a file of its own"};
    }
  }
  return std::nullopt;
}

std::optional<ScriptError> checkRun(const Options& options, const Script& script) {
  if (std::optional<ScriptError> wrong = checkFiles(options, script)) return wrong;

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
    // An empty script stops one second in: too far only for a step too small to count.
    if (script.commands.empty()) return ScriptError{0, beyond("the default stop at 1 s")};
    return ScriptError{script.commands.back().line, beyond("one second after this line, where the run stops,")};
  }
  return std::nullopt;
}

}  // namespace zed::replay
