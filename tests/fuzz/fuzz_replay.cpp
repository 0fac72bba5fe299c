// libFuzzer target: the replay tool's command line and script language, and the checks
// made before a run, on arbitrary bytes. Input layout: the command line up to the first
// NUL byte, one argument a line ('\n'), then the script (NULs and all); without a NUL the
// whole input is the script. Besides the sanitizers it checks that every fault is one
// line of bounded length, and that what is accepted is sound: times in order, finite
// and below the longest run, a key for every key and hold, output names free of control
// characters and each used once.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "replay/replay_check.h"
#include "replay/replay_script.h"

namespace {

using namespace zed::replay;

// The longest fault: a quoted field (60 characters, a control character as 4) within
// the fixed words of the longest message.
constexpr std::size_t longestMessage = 400;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "\n*** invariant broken: %s\n", what.c_str());
  std::abort();
}

void checkMessage(const std::string& message) {
  if (message.empty()) fail("an empty fault");
  if (message.find('\n') != std::string::npos) fail("a fault of more than one line: " + message.substr(0, 500));
  if (message.size() > longestMessage) fail("a fault of " + std::to_string(message.size()) + " bytes");
}

// A device takes any number of outputs.
bool isDevice(const std::string& name) {
  std::error_code error;
  return std::filesystem::is_character_file(name, error);
}

bool holdsControlCharacter(std::string_view name) {
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

void checkAccepted(const Options& options, const Script& script) {
  const double longest = longestRun(options.step);
  double previous = 0;
  std::set<std::string> files;
  if (!options.tonesFile.empty()) files.insert(options.tonesFile);
  if (!options.dumpMapFile.empty() && !files.insert(options.dumpMapFile).second && !isDevice(options.dumpMapFile))
    fail("--tones and --dump-map on one file");
  for (const Command& command : script.commands) {
    if (!(command.time >= previous) || !(commandEnd(command) < longest))
      fail("line " + std::to_string(command.line) + " out of order or beyond the longest run");
    previous = command.time;
    if (!std::isfinite(command.seconds) || command.seconds < 0) fail("bad seconds");
    const bool typed = command.kind == CommandKind::key || command.kind == CommandKind::hold;
    if (typed && command.key.empty()) fail("a key line without a key");
    const bool writes = command.kind == CommandKind::snap || command.kind == CommandKind::state;
    if (writes && (command.file.empty() || holdsControlCharacter(command.file))) fail("a bad output name");
    if (writes && !files.insert(command.file).second && !isDevice(command.file))
      fail("two outputs on " + command.file);
  }
  if (options.until && !(*options.until < longest)) fail("--until beyond the longest run");
  if (!options.until && !(defaultUntil(script) < longest)) fail("the default stop beyond the longest run");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  std::vector<std::string_view> args;
  std::string_view text = input;
  if (nul != std::string_view::npos) {
    std::string_view line = input.substr(0, nul);
    text = input.substr(nul + 1);
    while (!line.empty()) {
      const std::size_t newline = line.find('\n');
      args.push_back(line.substr(0, newline));
      line.remove_prefix(newline == std::string_view::npos ? line.size() : newline + 1);
    }
  }
  args.push_back("fuzz.replay");  // never a file of its own: nothing is read or written

  const OptionsResult options = parseOptions(args);
  if (!options.error.empty()) {
    checkMessage(options.error);
    return 0;
  }
  if (options.help || options.version) return 0;
  if (!(options.options.step > 0) || !std::isfinite(options.options.step)) fail("a bad step accepted");
  const ScriptResult script = parseScript(text);
  if (script.error) {
    checkMessage(script.error->message);
    if (!script.script.commands.empty()) fail("commands kept beside a fault");
    return 0;
  }
  if (const auto wrong = checkRun(options.options, script.script)) {
    checkMessage(wrong->message);
    return 0;
  }
  checkAccepted(options.options, script.script);
  return 0;
}
