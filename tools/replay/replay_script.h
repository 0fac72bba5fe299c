#pragma once
// The command line and the script language of zedividud-replay: what to run, which keys
// to type when, and which pictures and states to write. Parsing only; nothing runs here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/assists.h"
#include "machine/display_card.h"
#include "machine/keycode.h"

namespace zed::replay {

struct Options {
  DisplayCard display = DisplayCard::cga;
  double startTimeOfDay = 12 * 3600.0;  // seconds since midnight
  double step = 0.0005;                 // virtual seconds per clock read or key poll
  std::optional<double> until;          // none: one second after the script's last line
  std::string tonesFile;                // empty: no tone log
  std::string dumpMapFile;              // empty: no map dump
  std::string mapFile;                  // empty: the built-in map
  std::string script;                   // a path, or "-" for standard input
  std::string recordingFile;            // not empty: play this recording instead of a script
  std::string finalSnapFile;            // with a recording: the last picture (.pbm) or grid (.txt)
  std::string finalStateFile;           // with a recording: the last state
  Assists assists;                      // --time, --steps, --keys; none by default
};

struct OptionsResult {
  Options options;
  bool help = false;
  bool version = false;
  std::string error;  // not empty: the command line is wrong
};

OptionsResult parseOptions(const std::vector<std::string_view>& args);
std::string usageText();

enum class CommandKind { key, hold, snap, state, autoplay };

struct Command {
  int line = 0;  // 1-based line of the script
  double time = 0;
  CommandKind kind = CommandKind::key;
  std::string keyName;  // key, hold
  KeyCode key;          // key, hold
  double seconds = 0;   // hold, autoplay
  std::string file;     // snap, state
};

// The moment a command has done all it does: its time, or the end of a hold or autoplay.
double commandEnd(const Command& command);

struct Script {
  std::vector<Command> commands;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ScriptResult {
  Script script;
  std::optional<ScriptError> error;  // the first bad line; the script is then empty
};

ScriptResult parseScript(std::string_view text);

// The default stop time: one second after the latest commandEnd (1 for an empty script).
double defaultUntil(const Script& script);

// The longest number a script or option may hold, in characters.
constexpr std::size_t longestNumber = 64;

// Seconds: digits with an optional fraction ("12", "0.5", ".25"); no sign, no exponent;
// at most longestNumber characters.
std::optional<double> parseSeconds(std::string_view text);
// A time of day HH:MM:SS or HH:MM:SS.s or HH:MM:SS.ss, in seconds since midnight.
std::optional<double> parseTimeOfDay(std::string_view text);

}  // namespace zed::replay
