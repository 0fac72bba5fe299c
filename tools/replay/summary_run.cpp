#include "replay/summary_run.h"

#include <ostream>
#include <vector>

#include "hosts/common/small_file.h"
#include "machine/quoted_field.h"
#include "mapdata/map_pack.h"
#include "session/class_summary.h"
#include "session/summary_csv.h"

namespace zed::replay {

namespace {

constexpr int usageStatus = 2;
constexpr std::size_t largestRecording = 64u << 20;  // far more than a day of play

}  // namespace

bool asksForSummary(std::span<const std::string_view> args) {
  for (const std::string_view arg : args) {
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
      optionsEnd = true;
    } else if (!optionsEnd && arg == "--summary") {
    } else if (!optionsEnd && arg == "--map") {
      if (i + 1 == args.size()) {
        err << "zedividud-replay: --map needs a map pack\n";
        return usageStatus;
      }
      packFiles.emplace_back(args[++i]);
    } else if (!optionsEnd && arg.starts_with("--map=")) {
      packFiles.emplace_back(arg.substr(6));
    } else if (!optionsEnd && arg.starts_with("--")) {
      err << "zedividud-replay: --summary takes only recordings and --map PACK, not " << quotedField(arg) << "\n";
      return usageStatus;
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty()) {
    err << "zedividud-replay: --summary needs at least one recording\n";
    return usageStatus;
  }

  std::vector<MapPack> packs;
  for (const std::string& path : packFiles) {
    const SmallFile file = readSmallFile(path, mapPackMaxBytes);
    if (!file.error.empty()) {
      err << "zedividud-replay: " << file.error << "\n";
      return usageStatus;
    }
    PackResult read = parseMapPack(file.bytes);
    if (!read.pack) {
      err << "zedividud-replay: " << packErrorText(path, read.error) << "\n";
      return usageStatus;
    }
    packs.push_back(std::move(*read.pack));
  }

  out << summaryCsvHeader();
  for (const std::string& path : files) {
    const SmallFile file = readSmallFile(path, largestRecording);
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
