#pragma once
// zedividud-replay --summary FILE...: each recording played back and summarised, the
// class summary's CSV on standard output (session/summary_csv.h).
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace zed::replay {

// Whether the arguments ask for a summary.
bool asksForSummary(std::span<const std::string_view> args);
// Returns the exit status: 0 when every file has its rows (a file that is no matching
// recording has a row saying so), 2 for no file, a bad option or a map pack that cannot
// be read.
int runSummary(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
std::string summaryUsageText();

}  // namespace zed::replay
