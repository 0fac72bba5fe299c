// libFuzzer target: the review page's program on arbitrary bytes, as a playback trace
// read into a summary and written as CSV and JSON. Every input is either refused with
// one message, read as a damaged file with no games, or read whole; a trace read whole
// writes the same text again, and its summary rows are whole CSV lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "session/playback_trace.h"
#include "session/summary_csv.h"
#include "session/trace_reading.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zed;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TraceRead read = readTrace(text);
  const SessionSummary session = summaryFromTraceText(text);
  const std::string rows = summaryCsvRows(session);
  require(rows.size() >= 2 && rows.ends_with("\r\n"));
  require(summaryJson(session).starts_with("{\"rows\":"));
  if (!read.error.empty()) {
    require(read.error.size() < 200 && session.verdict == Verdict::damaged && session.games.empty());
    return 0;
  }
  require(readTrace(traceText(read.trace)).trace == read.trace);
  for (const GameSummary& game : session.games)
    for (const PlaceAsked& place : game.places) require(!place.foundAt || place.outcome == PlaceOutcome::found);
  return 0;
}
