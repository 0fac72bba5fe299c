/*
 * Turns a command line into a CSV table on one stream, with complaints on the other. Arguments are
 * first sorted into recordings and map packs, then the packs are loaded, and only then are the
 * recordings read and summarised one by one against the whole set of packs. A bad argument or pack
 * ends the run before any CSV is written, whereas an unreadable recording does not stop the ones
 * after it.
 */
#include "replay/summary_run.h"

#include <ostream>
#include <vector>

#include "machine/quoted_field.h"
#include "mapdata/map_pack.h"
#include "session/class_summary.h"
#include "session/exit_status.h"
#include "session/input_file.h"
#include "session/map_load.h"
#include "session/summary_csv.h"
#include "session/trace_playback.h"

namespace zed::replay {

namespace {

constexpr int usageStatus = exitCode(ExitStatus::badInput);

}  // namespace

bool asksForSummary(std::span<const std::string_view> args) {
  for (const std::string_view arg : args) {
    // What follows "--" is a file name, so in "-- --summary" the second word doesn't ask for a
    // summary.
    if (arg == "--") return false;
    if (arg == "--summary") return true;
  }
  return false;
}

std::string summaryUsageText() {
  return "  --summary FILE... [--map PACK]...\n"
         "                               each recording played back, one CSV row per place\n"
         "                               asked on standard output; --map gives the packs\n";
}

int runSummary(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  std::vector<std::string> packFiles;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnd && arg == "--") {
      // Accepted and dropped, or the flag would reach the unknown-option branch below.
      optionsEnd = true;
    } else if (!optionsEnd && arg == "--summary") {
    } else if (!optionsEnd && arg == "--map") {
      if (i + 1 == args.size()) {
        err << "zedividud-replay: --map needs a map pack\n";
        return usageStatus;
      }
      // Takes the next argument whatever it looks like, so "--map --" names a pack "--" and
      // options stay open.
      packFiles.emplace_back(args[++i]);
    } else if (!optionsEnd && arg.starts_with("--map=")) {
      // Six is the length of "--map=": "--map=a.pack" leaves "a.pack".
      packFiles.emplace_back(arg.substr(6));
    } else if (!optionsEnd && arg.starts_with("--")) {
      err << "zedividud-replay: --summary takes only recordings and --map PACK, not " << quotedField(arg) << "\n";
      return usageStatus;
    } else {
      // A single dash doesn't make an option: "-x" is taken as a recording.
      files.emplace_back(arg);
    }
  }
  if (files.empty()) {
    err << "zedividud-replay: --summary needs at least one recording\n";
    return usageStatus;
  }

  std::vector<MapPack> packs;
  for (const std::string& path : packFiles) {
    MapLoad load = loadMapPack(path);
    if (!load.pack) {
      err << "zedividud-replay: " << load.error << "\n";
      return usageStatus;
    }
    packs.push_back(std::move(*load.pack));
  }

  out << summaryCsvHeader();
  for (const std::string& path : files) {
    const InputFile file = readInputFile(path, largestRecording);
    SessionSummary session;
    if (!file.error.empty()) {
      // Unreadable: a row all the same, so that no file given goes missing from the table.
      session.file = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
      session.why = file.error;
    } else {
      session = summarizeRecording(path, file.bytes, packs);
    }
    out << summaryCsvRows(session);
  }
  return 0;
}

}  // namespace zed::replay
