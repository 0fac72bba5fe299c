/*
 * Turns the script text and the command line into checked values, stopping at the first fault with
 * a message for the user. parseScript cuts the text into lines and fields, reads the time itself
 * and leaves the rest to parseArguments, which fills one Command. parseOptions walks the arguments
 * once, passes assist and recording options on to their own parsers, and checks how the options
 * fit together only after the walk. Both read seconds with parseSeconds, so a number obeys the
 * same rules in a script and in an option. Views into the input serve only while parsing; the
 * names kept in the results are copied into strings.
 */
#include "replay/replay_script.h"

#include <algorithm>
#include <cmath>

#include "game/assist_options.h"
#include "machine/command_option.h"
#include "machine/decimal.h"
#include "machine/quoted_field.h"
#include "replay/recording_options.h"

namespace zed::replay {

namespace {

// Any run of blanks and tabs separates two fields. The fields are views into `line` and last no
// longer than its text.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Trailing blanks leave start at the end of the line; without this test they would add an
    // empty field, and parseScript looks at the first character of fields[0] unchecked.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// True for an empty text as well; parseSeconds needs that for "5." and ".25", where one side of
// the point is empty.
bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a number too long to read is told.
std::string numberLimit(std::string_view text) {
  return text.size() > longestNumber ? ", at most " + std::to_string(longestNumber) + " characters" : "";
}

// Strictly longer than the ending, so ".pbm" alone is no file name.
bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() > tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Fills `command` from the fields after the time; returns what is wrong, or "".
std::string parseArguments(std::string_view name, const std::vector<std::string_view>& args, Command& command) {
  // An empty KeyCode is the sign of an unknown name.
  const auto keyOf = [&](std::string_view keyName) -> std::string {
    command.keyName = std::string(keyName);
    command.key = keyNamed(keyName);
    if (command.key.empty()) {
      return "unknown key " + quotedField(keyName) +
             " (a printable character, ESC, UP, DOWN, LEFT, RIGHT, F1..F10, ENTER, SPACE or TAB)";
    }
    return "";
  };
  const auto secondsOf = [&](std::string_view text) -> std::string {
    const std::optional<double> seconds = parseSeconds(text);
    if (!seconds) return "bad duration " + quotedField(text) + " (seconds, like 2 or 0.5" + numberLimit(text) + ")";
    command.seconds = *seconds;
    return "";
  };
  if (name == "key") {
    command.kind = CommandKind::key;
    if (args.size() != 1) return "key takes one key name";
    return keyOf(args[0]);
  }
  if (name == "hold") {
    command.kind = CommandKind::hold;
    if (args.size() != 2) return "hold takes a key name and seconds";
    // The key is looked at first: when both fields are wrong, the message is about the key.
    std::string wrong = keyOf(args[0]);
    return wrong.empty() ? secondsOf(args[1]) : wrong;
  }
  if (name == "snap") {
    command.kind = CommandKind::snap;
    if (args.size() != 1) return "snap takes one file name";
    // The run chooses between pixels and text by this ending alone, so any other is refused here.
    if (!endsWith(args[0], ".pbm") && !endsWith(args[0], ".txt")) {
      return "snap file " + quotedField(args[0]) + " must end in .pbm (pixels) or .txt (text grid)";
    }
    command.file = std::string(args[0]);
    return "";
  }
  if (name == "state") {
    command.kind = CommandKind::state;
    if (args.size() != 1) return "state takes one file name";
    command.file = std::string(args[0]);
    return "";
  }
  if (name == "autoplay") {
    command.kind = CommandKind::autoplay;
    if (args.size() != 1) return "autoplay takes seconds";
    // 0 is accepted and gives a window that ends as it begins, so no arrow is typed; a hold of 0
    // likewise types its key once.
    return secondsOf(args[0]);
  }
  return "unknown command " + quotedField(name) + " (key, hold, snap, state or autoplay)";
}

}  // namespace

std::optional<double> parseSeconds(std::string_view text) {
  if (text.size() > longestNumber) return std::nullopt;
  // Cut at the first point: "1.2.3" leaves "2.3" as the fraction, whose point fails the digit
  // test. Without a point, substr takes the whole text. A lone "." has no digit on either side and
  // is refused by the size test.
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (!allDigits(whole) || !allDigits(fraction) || whole.size() + fraction.size() == 0) return std::nullopt;
  const double value = decimalValue(text);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> parseTimeOfDay(std::string_view text) {
  // The length is tested first, which keeps the indexes 2 and 5 and the three cuts below within
  // the text.
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const std::string_view hh = text.substr(0, 2), mm = text.substr(3, 2), ss = text.substr(6, 2);
  if (!allDigits(hh) || !allDigits(mm) || !allDigits(ss)) return std::nullopt;
  // std::stoi cannot throw here: each part is exactly two digits.
  const int hours = std::stoi(std::string(hh)), minutes = std::stoi(std::string(mm)),
            seconds = std::stoi(std::string(ss));
  // 24:00:00 and a 60th second are refused, so the result stays below 86400.
  if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  double fraction = 0;
  if (text.size() > 8) {
    const std::string_view tail = text.substr(8);  // ".s" or ".ss"
    if (tail.size() < 2 || tail.size() > 3 || tail[0] != '.' || !allDigits(tail.substr(1))) return std::nullopt;
    // The optional always holds a value: the tail is a point and one or two digits by now.
    fraction = *parseSeconds(tail);
  }
  // 23:59:59.5 gives (23 * 60 + 59) * 60 = 86340, plus 59 and 0.5, so 86399.5.
  return (hours * 60.0 + minutes) * 60.0 + seconds + fraction;
}

double commandEnd(const Command& command) {
  const bool lasts = command.kind == CommandKind::hold || command.kind == CommandKind::autoplay;
  return lasts ? command.time + command.seconds : command.time;
}

// The latest end need not belong to the last line: a hold at 2 for 10 seconds ends at 12, so with
// a key at 5 as last line the run stops at 13, not at 6.
double defaultUntil(const Script& script) {
  double last = 0;
  for (const Command& command : script.commands) last = std::max(last, commandEnd(command));
  return last + 1;
}

ScriptResult parseScript(std::string_view text) {
  ScriptResult result;
  // Drops the commands read so far, so that a caller never gets half a script along with an error.
  const auto fail = [&](int line, std::string message) {
    result.script.commands.clear();
    result.error = ScriptError{line, std::move(message)};
    return result;
  };
  int lineNumber = 0;
  double previousTime = 0;
  int previousLine = 0;
  while (!text.empty()) {
    // Blank lines and comments count too, so that the number matches the line an editor shows.
    ++lineNumber;
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // A newline at the very end leaves the text empty and ends the loop, without one more blank
    // line.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // Accepts lines that end in CR LF; otherwise the CR would stick to the last field, such as a
    // key or file name.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::vector<std::string_view> fields = fieldsOf(line);
    // A # starts a comment only as the first thing on a line: in "5 key #" it is the key to type.
    if (fields.empty() || fields[0].front() == '#') continue;
    const std::optional<double> time = parseSeconds(fields[0]);
    if (!time) {
      return fail(lineNumber, "bad time " + quotedField(fields[0]) + " (seconds since start, like 2 or 10.5" +
                                  numberLimit(fields[0]) + ")");
    }
    // Equal times are allowed and keep their order. Replay::schedule relies on this order, as it
    // compares an autoplay line only with the latest window.
    if (*time < previousTime) {
      return fail(lineNumber, "time " + std::string(fields[0]) + " is earlier than the time of line " +
                                  std::to_string(previousLine) + "; lines must be in time order");
    }
    if (fields.size() < 2) return fail(lineNumber, "a command must follow the time");
    Command command;
    command.line = lineNumber;
    command.time = *time;
    // Needs the test for two fields above, or the range would start beyond the end.
    const std::vector<std::string_view> args(fields.begin() + 2, fields.end());
    if (std::string wrong = parseArguments(fields[1], args, command); !wrong.empty()) {
      return fail(lineNumber, std::move(wrong));
    }
    result.script.commands.push_back(std::move(command));
    // Only lines with a command get here, so the message about time order names the line that
    // really set the time, not a comment in between.
    previousTime = *time;
    previousLine = lineNumber;
  }
  return result;
}

// The first literal is made a std::string because two plain literals cannot be joined with +. The
// defaults named in the text repeat the initial values in Options and must change with them.
std::string usageText() {
  return std::string(
             "usage: zedividud-replay [options] SCRIPT\n"
             "       zedividud-replay --recording FILE [--tones F] [--dump-map F] [--final-snap F] [--final-state "
             "F]\n") +
         "Runs ZEDIVIDUD on a virtual clock and types the keys of SCRIPT (- reads standard input).\n"
         "  --display cga|hercules|text  the emulated display (default cga)\n"
         "  --start HH:MM:SS[.ss]        local time of day at program start (default 12:00:00)\n"
         "  --step SECONDS               virtual time per clock read or key poll (default 0.0005)\n"
         "  --until SECONDS              stop after this much virtual time\n"
         "                               (default 1 s after the script's last line)\n"
         "  --tones FILE                 write each tone as it starts: START FREQUENCY TICKS\n"
         "  --dump-map FILE              write the converted map tables once loading is done\n"
         "  --map FILE                   play the map pack FILE instead of the built-in map\n" +
         assistUsageText() + recordingUsageText() + "  --help, --version            show this text or the version\n";
}

OptionsResult parseOptions(const std::vector<std::string_view>& args) {
  OptionsResult result;
  Options& options = result.options;
  bool haveScript = false;
  bool optionsDone = false;
  std::vector<std::string_view> given;  // the options seen, by name
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // A lone "-" is a script name, and after "--" every argument is one, so a file whose name
    // starts with a dash can be given.
    if (optionsDone || arg == "-" || !arg.starts_with("-")) {
      if (haveScript) {
        result.error = "only one SCRIPT may be given (also got " + quotedField(arg) + ")";
        return result;
      }
      options.script = std::string(arg);
      haveScript = true;
      continue;
    }
    if (arg == "--") {
      optionsDone = true;
      continue;
    }
    // Returns at once, so faults further right go unnoticed, while one further left has already
    // ended the parsing with an error.
    if (arg == "--help" || arg == "-h") {
      result.help = true;
      return result;
    }
    if (arg == "--version") {
      result.version = true;
      return result;
    }
    // --name VALUE or --name=VALUE
    const CommandOption option = splitOption(arg);
    const std::string_view name = option.name;
    std::string_view value = option.value;
    const bool haveValue = option.hasValue;
    // A name without a branch of its own below goes to parseRecordingOption. A new option needs an
    // entry here as well as its handling, or it is refused as unknown.
    static constexpr std::string_view known[] = {
        "--display",    "--start",       "--step", "--until", "--tones", "--dump-map", "--recording",
        "--final-snap", "--final-state", "--map",  "--time",  "--steps", "--keys"};
    // Tested before a value is fetched, so the message names the unknown option and not a missing
    // value.
    if (std::find(std::begin(known), std::end(known), name) == std::end(known)) {
      result.error = "unknown option " + quotedField(name);
      return result;
    }
    if (!haveValue) {
      if (i + 1 == args.size()) {
        result.error = std::string(name) + " needs a value";
        return result;
      }
      // Takes the next argument whatever it looks like and steps the loop past it: in "--until
      // --step" the value is "--step", which is then refused as seconds.
      value = args[++i];
    }
    const auto bad = [&](std::string_view expected) {
      result.error =
          "bad value " + quotedField(value) + " for " + std::string(name) + " (" + std::string(expected) + ")";
      return result;
    };
    if (name == "--display") {
      const std::optional<DisplayCard> display = displayNamed(value);
      if (!display) return bad("cga, hercules or text");
      options.display = *display;
    } else if (name == "--start") {
      const std::optional<double> start = parseTimeOfDay(value);
      if (!start) return bad("a time of day HH:MM:SS or HH:MM:SS.ss");
      options.startTimeOfDay = *start;
    } else if (name == "--step") {
      // A step of 0 would stop the clock, and every wait of the program would hang.
      const std::optional<double> step = parseSeconds(value);
      if (!step || *step <= 0) return bad("seconds above 0" + numberLimit(value));
      options.step = *step;
    } else if (name == "--until") {
      // Unlike the step, 0 is a valid stop time.
      const std::optional<double> until = parseSeconds(value);
      if (!until) return bad("seconds" + numberLimit(value));
      options.until = *until;
    } else if (name == "--tones" || name == "--dump-map" || name == "--map") {
      if (value.empty()) return bad("a file name");
      (name == "--tones" ? options.tonesFile
       : name == "--map" ? options.mapFile
                         : options.dumpMapFile) = std::string(value);
    } else if (name == "--time" || name == "--steps" || name == "--keys") {
      // substr(2) drops the two dashes, so setAssist gets "time", "steps" or "keys".
      if (std::string wrong = setAssist(options.assists, name.substr(2), value); !wrong.empty()) {
        result.error = std::string(name) + ": " + wrong;
        return result;
      }
    } else if (std::string wrong = parseRecordingOption(name, value, options); !wrong.empty()) {
      result.error = std::move(wrong);
      return result;
    }
    given.push_back(name);
  }
  // These checks wait until the end because options and SCRIPT may come in any order. Each later
  // check runs only if no error stands, so the first one found is reported.
  result.error = checkRecordingOptions(options, haveScript, given);
  if (result.error.empty()) result.error = assistConflict(options.assists);
  // A recording takes the place of the script, so SCRIPT is required only without one.
  if (result.error.empty() && !haveScript && options.recordingFile.empty()) result.error = "no SCRIPT given";
  return result;
}

}  // namespace zed::replay
