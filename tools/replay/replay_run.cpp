/*
 * Books a script's commands on a headless host, runs the program there and turns what happens into
 * files, a last line and an exit status. Keys, pictures and states are handed to the host by time
 * before the program starts, while the tone log, the map dump and autoplay answer callbacks during
 * the run. The callbacks share one Replay object, which therefore has to outlive the run. A file
 * that cannot be written is thrown as WriteFailure and becomes status 1 in Replay::run. The text
 * functions at the end format the logs and the dump and keep no state.
 */
#include "replay/replay_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/headless/headless_host.h"
#include "machine/errors.h"
#include "machine/picture.h"
#include "machine/quoted_field.h"
#include "machine/screen.h"
#include "mapdata/gazetteer.h"
#include "replay/autoplay.h"
#include "shell/startup.h"

namespace zed::replay {

namespace {

constexpr double repeatDelay = 0.5;          // a held key first repeats after this
constexpr double repeatInterval = 1.0 / 30;  // and then this often

// An output file that cannot be written ends the run.
struct WriteFailure {
  std::string message;
};

// Ignores the result of fclose, so it serves only files dropped while an error unwinds; a file
// whose content counts goes through closeChecked.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void failWrite(const std::string& path, const std::string& why, int error) {
  throw WriteFailure{"cannot write " + fileNameText(path) + why + ": " + std::strerror(error)};
}

File openForWriting(const std::string& path, const std::string& why) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) failWrite(path, why, errno);
  return file;
}

// fwrite only fills a buffer, so a full disk may not show here but first in closeChecked.
void writeAll(std::FILE* file, std::string_view text, const std::string& path, const std::string& why) {
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) failWrite(path, why, errno);
}

// release() comes first so that FileCloser cannot close the file again: after fclose the pointer
// is dead, even when fclose failed.
void closeChecked(File file, const std::string& path, const std::string& why) {
  if (std::fclose(file.release()) != 0) failWrite(path, why, errno);
}

void writeFile(const std::string& path, std::string_view text, const std::string& why) {
  File file = openForWriting(path, why);
  writeAll(file.get(), text, path, why);
  closeChecked(std::move(file), path, why);
}

std::string lineNote(const Command& command) { return " (line " + std::to_string(command.line) + ")"; }

// Half open: autoplay at 10 for 5 seconds plays from 10 on, but no longer at 15 itself.
struct Window {
  double from;
  double to;
};

// Everything one run needs, alive for the whole run; the host's callbacks point into it.
class Replay {
 public:
  // Keeps references to the options and the script, so both must outlive this object.
  Replay(const Options& options, const Script& script, const MapPack* pack)
      : options_(options),
        script_(script),
        host_(HeadlessOptions{options.display, options.startTimeOfDay, options.step,
                              options.until.value_or(defaultUntil(script)), false}),
        screen_(host_),
        program_(screen_),
        done_(script.commands.size(), false) {
    program_.pack = pack;
    program_.assists = options.assists;
  }

  // The inner try takes the stop time as a normal end. A WriteFailure from finishLogs, even one
  // thrown inside the inner handler, reaches the outer try and gives 1.
  int run(std::ostream& out, std::ostream& err) {
    try {
      openLogs();
      schedule();
      try {
        // The program's own status only appears in the last line; the tool still returns 0.
        const int status = runProgram(program_);
        // Closed before the last line is printed, so that line appears only when the logs were
        // written out completely.
        finishLogs();
        out << "ended at " << secondsText(host_.now()) << " status " << status << "\n";
      } catch (const RunStopped& stopped) {
        finishLogs();
        out << "stopped at " << secondsText(stopped.at) << "\n";
      }
    } catch (const WriteFailure& failure) {
      err << "zedividud-replay: " << failure.message << "\n";
      return 1;
    } catch (const ScreenError& error) {
      err << "zedividud-replay: unhandled error " << error.code << " at " << secondsText(host_.now()) << ": "
          << error.what() << "\n";
      return 1;
    }
    // A picture or state that was not reached is a warning; the exit status stays 0.
    warnUnreached(err);
    return 0;
  }

 private:
  void openLogs() {
    if (!options_.tonesFile.empty()) {
      tones_ = openForWriting(options_.tonesFile, " (--tones)");
      host_.onTone([this](const ToneRecord& tone) {
        writeAll(tones_.get(), toneLine(tone.start, tone.frequency, tone.ticks), options_.tonesFile, " (--tones)");
      });
    }
    if (!options_.dumpMapFile.empty()) {
      dump_ = openForWriting(options_.dumpMapFile, " (--dump-map)");
      program_.hooks.loaded = [this](const Program& program) {
        // Closing moves the file out of dump_, so if the hook fires again it finds null and the
        // dump keeps the first map.
        if (!dump_) return;
        writeAll(dump_.get(), mapDumpText(program.map), options_.dumpMapFile, " (--dump-map)");
        closeChecked(std::move(dump_), options_.dumpMapFile, " (--dump-map)");
      };
    }
  }

  // dump_ is still open here only when the run ended before the map was loaded; the file then
  // stays empty.
  void finishLogs() {
    if (tones_) closeChecked(std::move(tones_), options_.tonesFile, " (--tones)");
    if (dump_) closeChecked(std::move(dump_), options_.dumpMapFile, " (--dump-map)");
  }

  void schedule() {
    for (std::size_t i = 0; i < script_.commands.size(); ++i) {
      const Command& command = script_.commands[i];
      switch (command.kind) {
        case CommandKind::key: host_.typeKey(command.time, command.key); break;
        case CommandKind::hold: scheduleHold(command); break;
        case CommandKind::snap:
          // The callback runs later, during the program, and holds `command` by reference; that
          // works because script_ is not changed during the run.
          host_.at(command.time, [this, i, &command] {
            const bool pixels = command.file.ends_with(".pbm");
            const Framebuffer& display = screen_.display();
            writeFile(command.file, pixels ? pbmText(display) : gridText(display), lineNote(command));
            // Set only after writeFile returned, so warnUnreached can rely on the file being
            // complete.
            done_[i] = true;
          });
          break;
        case CommandKind::state:
          host_.at(command.time, [this, i, &command] {
            writeFile(command.file, programStateText(program_), lineNote(command));
            done_[i] = true;
          });
          break;
        // For example, 2 s for 5 opens the window 2 to 7; a line at 4 for 1 leaves it, and one at
        // 7 for 3 touches its end and stretches it to 10.
        case CommandKind::autoplay:
          // Script lines come in time order; overlapping windows merge into one, so
          // the windows stay sorted and apart, and steer() walks them once.
          if (!autoplay_.empty() && command.time <= autoplay_.back().to)
            autoplay_.back().to = std::max(autoplay_.back().to, command.time + command.seconds);
          else autoplay_.push_back({command.time, command.time + command.seconds});
          break;
      }
    }
    if (!autoplay_.empty()) program_.hooks.searchPoll = [this](const Program& program) { steer(program); };
  }

  // The key at once, then repeats at T + 0.5 + k/30 for every k that falls before the release.
  void scheduleHold(const Command& command) {
    const double repeating = command.seconds - repeatDelay;
    KeyRepeats repeats{command.time + repeatDelay, repeatInterval, 0};
    // A hold of 1 s repeats for 0.5 s: 0.5 * 30 = 15 repeats, k = 0 to 14, since k = 15 would fall
    // on the release. The 1e-9 keeps a rounding error just above 15 from giving 16. Holds of 0.5 s
    // or less do not repeat.
    if (repeating > 0) repeats.count = static_cast<std::int64_t>(std::ceil(repeating / repeatInterval - 1e-9));
    host_.holdKey(command.time, command.key, repeats);
  }

  // Types the next arrow (autoplayArrow) while an autoplay window is open and the
  // buffer is empty.
  void steer(const Program& program) {
    const double now = host_.now();
    while (currentWindow_ < autoplay_.size() && autoplay_[currentWindow_].to <= now) ++currentWindow_;
    const bool playing = currentWindow_ < autoplay_.size() && now >= autoplay_[currentWindow_].from;
    // A key still waiting blocks the next arrow, so arrows cannot pile up faster than the program
    // reads them.
    if (!playing || program.screen.keysWaiting() != 0) return;
    std::optional<double> sinceLastArrow;
    if (lastAutoKey_) sinceLastArrow = now - *lastAutoKey_;
    const KeyCode key =
        program.assists.tapSteps
            ? autoplayTapArrow(program.game.cursor, program.game.target, program.game.tapStep, sinceLastArrow)
            : autoplayArrow(program.game.cursor, program.game.target, program.game.lastKey, sinceLastArrow);
    // lastAutoKey_ stays as it is, so the time since the last arrow keeps growing until one is
    // really typed.
    if (key.empty()) return;
    host_.typeKey(now, key);
    lastAutoKey_ = now;
  }

  void warnUnreached(std::ostream& err) const {
    for (std::size_t i = 0; i < script_.commands.size(); ++i) {
      const Command& command = script_.commands[i];
      // Only these two kinds leave a file and set done_; keys, holds and autoplay cut off by the
      // end are not reported.
      const bool writes = command.kind == CommandKind::snap || command.kind == CommandKind::state;
      if (writes && !done_[i]) {
        err << "zedividud-replay: line " << command.line << " not reached: the run ended at "
            << secondsText(host_.now()) << ", " << fileNameText(command.file) << " not written\n";
      }
    }
  }

  const Options& options_;
  const Script& script_;
  // The order of these three matters: screen_ is built on host_ and program_ on screen_, and they
  // are destroyed in reverse.
  HeadlessHost host_;
  Screen screen_;
  Program program_;
  std::vector<bool> done_;
  std::vector<Window> autoplay_;
  std::size_t currentWindow_ = 0;  // the first window that has not ended yet
  // Empty until autoplay types its first arrow; keys from the script do not count.
  std::optional<double> lastAutoKey_;
  File tones_;
  File dump_;
};

}  // namespace

namespace {

// %g drops trailing zeros: 2.0 gives "2" and 2.5 gives "2.5".
std::string ticksText(double ticks) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", ticks);
  return buffer;
}

// One tab-separated line of the map dump.
std::string dumpLine(std::string_view kind, std::initializer_list<std::string> fields) {
  std::string line(kind);
  for (const std::string& field : fields) line += "\t" + field;
  return line + "\n";
}

}  // namespace

// The map tables count from 1, so each loop includes its upper bound, and the first field is the
// table's own index.
std::string mapDumpText(const MapData& map) {
  using std::to_string;
  std::string text;
  for (int i = 1; i <= map.outline.size(); ++i) {
    text +=
        dumpLine("outline", {to_string(i), to_string(map.outline.longitude[i]), to_string(map.outline.latitude[i])});
  }
  for (int i = 1; i <= map.places.size(); ++i) {
    text += dumpLine("place", {to_string(i), map.places.name[i], to_string(map.places.longitude[i]),
                               to_string(map.places.latitude[i])});
  }
  for (int level = 1; level <= levelCount; ++level) {
    text += dumpLine("level", {to_string(level), to_string(map.levels.count[level]),
                               to_string(levelPlaceCount(map.levels, level))});
  }
  return text;
}

// A tone at 1.25 s of 440 for 2 ticks gives "1.2500 440 2".
std::string toneLine(double start, int frequency, double ticks) {
  return secondsText(start) + " " + std::to_string(frequency) + " " + ticksText(ticks) + "\n";
}

std::string secondsText(double seconds) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.4f", seconds);
  return buffer;
}

int runReplay(const Options& options, const Script& script, std::ostream& out, std::ostream& err,
              const MapPack* pack) {
  // The machine is large (display, map tables); keep it off the stack.
  auto replay = std::make_unique<Replay>(options, script, pack);
  return replay->run(out, err);
}

}  // namespace zed::replay
