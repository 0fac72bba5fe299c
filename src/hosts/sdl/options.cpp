/*
 * Turns the command line into a ParsedCommandLine and builds the help, version and error texts.
 * parseCommandLine walks the arguments once, left to right, and returns at the first fault; checks
 * on combinations of options wait until the loop is done, so the order of the options does not
 * matter to them. Nothing is printed or opened here: the caller acts on the action field, and the
 * values of the assists are passed on unchecked.
 */
#include "hosts/sdl/options.h"

#include <charconv>

#include "machine/command_option.h"
#include "machine/quoted_field.h"

namespace zed {

namespace {

// Starts from a fresh result, so nothing read before the fault reaches the caller.
ParsedCommandLine failure(std::string message) {
  ParsedCommandLine parsed;
  parsed.action = ParsedCommandLine::Action::error;
  parsed.error = std::move(message);
  return parsed;
}

// Leaves scale untouched unless the whole text is a number from 1 to maxScale.
bool parseScale(std::string_view text, int& scale) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars skips no spaces and takes no plus sign, so "+2" fails at once; "2x" yields 2 but
  // stops before the end, which the ptr test catches. A number too large for int sets ec.
  if (ec != std::errc{} || ptr != end || value < 1 || value > maxScale) return false;
  scale = value;
  return true;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
  ParsedCommandLine parsed;
  WindowOptions& o = parsed.options;
  // displayGiven is kept apart from the value, because an explicit --display cga could not
  // otherwise be told from the default when --play is checked.
  bool help = false, version = false, displayGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view arg = arguments[i];
    // Options with a value take it as the next argument or after "=".
    const CommandOption option = splitOption(arg);
    const std::string_view name = option.name;
    std::string_view value = option.value;
    const bool hasValue = option.hasValue;
    // An option with a value must be named here as well as in the chain below. Left out, its value
    // would be refused after "=", and after a space it would be read as an option of its own.
    const bool takesValue = name == "--display" || name == "--scale" || name == "--aspect" || name == "--monitor" ||
                            name == "--map" || name == "--record" || name == "--play" || name == "--time" ||
                            name == "--steps" || name == "--keys" || name == "--player" || name == "--class";
    if (takesValue && !hasValue) {
      if (i + 1 >= arguments.size()) return failure("option " + std::string(name) + " needs a value");
      // The next argument is taken whatever it looks like: --record --mute records to a file
      // called --mute. Moving i on keeps the loop from reading the value again as an option.
      value = arguments[++i];
    } else if (!takesValue && hasValue) {
      return failure("option " + quotedField(name) + " takes no value");
    }

    if (name == "--display") {
      auto display = displayNamed(value);
      if (!display) return failure("unknown display " + quotedField(value) + " (cga, hercules or text)");
      o.display = *display;
      displayGiven = true;
    } else if (name == "--scale") {
      if (!parseScale(value, o.scale))
        return failure("scale " + quotedField(value) + " is not a whole number from 1 to " +
                       std::to_string(maxScale));
    } else if (name == "--aspect") {
      if (value == "4:3") o.aspect = Aspect::fourThree;
      else if (value == "square") o.aspect = Aspect::square;
      else return failure("unknown aspect " + quotedField(value) + " (4:3 or square)");
    } else if (name == "--monitor") {
      auto monitor = monitorNamed(value);
      if (!monitor) return failure("unknown monitor " + quotedField(value) + " (white, green or amber)");
      o.look.monitor = *monitor;
    } else if (name == "--map") {
      if (value.empty()) return failure("option --map needs a file name");
      o.mapFile = std::string(value);
    } else if (name == "--record" || name == "--play") {
      if (value.empty()) return failure("option " + std::string(name) + " needs a file name");
      (name == "--record" ? parsed.recordFile : parsed.playFile) = std::string(value);
    } else if (name == "--time" || name == "--steps" || name == "--keys") {
      // The name loses its two dashes, so --time 300 becomes the pair "time" and "300". Repeats
      // are all kept, in order, whereas a repeated --scale overwrites the earlier one.
      parsed.assists.emplace_back(name.substr(2), value);
    } else if (name == "--player" || name == "--class") {
      // An empty value gives npos too, so it is refused along with one of only spaces and tabs.
      // Blanks around a real name are kept.
      if (value.find_first_not_of(" \t") == std::string_view::npos)
        return failure("option " + std::string(name) + " needs a name");
      (name == "--player" ? parsed.player : parsed.className) = std::string(value);
    } else if (name == "--crt") {
      o.look.crt = true;
    } else if (name == "--fullscreen") {
      o.fullscreen = true;
    } else if (name == "--mute") {
      o.mute = true;
    } else if (name == "--help" || name == "-h") {
      help = true;
    } else if (name == "--version") {
      version = true;
    } else {
      // There are no positional arguments, so a bare word such as a file name is also refused
      // here.
      return failure("unknown option " + quotedField(arg));
    }
  }
  // From here on an empty string means the option was not given, which holds because the loop
  // refuses empty file names and blank names.
  if (!parsed.recordFile.empty() && !parsed.playFile.empty())
    return failure("--record and --play cannot be given together");
  if ((!parsed.player.empty() || !parsed.className.empty()) && parsed.recordFile.empty())
    return failure("--player and --class name a recording: give them with --record");
  if (!parsed.playFile.empty() && displayGiven)
    return failure("--display cannot be given with --play (the recording fixes it)");
  // Only the first assist is named: with --keys before --time, the message speaks of --keys.
  if (!parsed.playFile.empty() && !parsed.assists.empty())
    return failure("--" + parsed.assists.front().first + " cannot be given with --play (the recording fixes it)");
  // Help and version wait until here, so a fault anywhere on the line is reported in their place.
  // With both given, help wins.
  if (help) parsed.action = ParsedCommandLine::Action::help;
  else if (version) parsed.action = ParsedCommandLine::Action::version;
  return parsed;
}

// assistUsage goes in as it stands just before the --help line, so it has to end with a line
// break.
std::string usageText(std::string_view programName, std::string_view assistUsage) {
  std::string name(programName);
  // Continuation lines are indented past "usage: ", the name and a space: for zedividud, 9 + 8 =
  // 17 columns.
  return "usage: " + name + " [--display cga|hercules|text] [--scale N] [--aspect 4:3|square]\n" +
         std::string(name.size() + 8, ' ') + "[--monitor white|green|amber] [--crt] [--fullscreen] [--mute]\n" +
         std::string(name.size() + 8, ' ') + "[--map FILE] [--record FILE [--player NAME] [--class NAME]]\n" +
         std::string(name.size() + 8, ' ') + "[--time 150|300|1500|off] [--steps hold|tap] [--keys KEYS]\n" +
         "       " + name + " --play FILE [the options above but --display, --record and the assists]\n" + "       " +
         name +
         " --help | --version\n"
         "\n"
         "  --display cga|hercules|text  the emulated display card (default cga: 640x200;\n"
         "                               hercules: 720x348; text: no graphics mode)\n"
         "  --scale N                    window size, N times the shown picture (1 to " +
         std::to_string(maxScale) +
         ")\n"
         "  --aspect 4:3|square          4:3 (default) shows the tall pixels of the old monitor;\n"
         "                               square one window pixel per picture pixel\n"
         "  --monitor white|green|amber  the monitor's colour (default white; green and amber\n"
         "                               after the P1 and P3 phosphors)\n"
         "  --crt                        the look of a picture tube: scan lines (from a\n"
         "                               window twice the picture's height) and a soft glow\n"
         "  --fullscreen                 start in desktop fullscreen (Alt+Enter toggles)\n"
         "  --mute                       no sound; the timing is unchanged\n"
         "  --map FILE                   play the map pack FILE instead of the built-in map\n"
         "  --record FILE                write the session to FILE as it goes, to play back\n"
         "                               with --play or zedividud-replay --recording\n"
         "  --player NAME, --class NAME  with --record: the pupil's name and class, kept in\n"
         "                               the recording for the teacher's review\n"
         "  --play FILE                  show a recording in real time (ESC stops it)\n" +
         std::string(assistUsage) + "  --help, --version            print this text or the version and exit\n";
}

// The reason comes without a final line break, as one is added here.
std::string commandLineErrorText(std::string_view programName, std::string_view reason) {
  const std::string name(programName);
  return name + ": " + std::string(reason) + "\nTry '" + name + " --help' for more information.\n";
}

std::string versionText() { return std::string("zedividud ") + ZEDIVIDUD_VERSION + "\n"; }

}  // namespace zed
