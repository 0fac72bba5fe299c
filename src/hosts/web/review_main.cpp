// The review page's own program: it reads the playback traces the game's program plays
// (zed_playback_trace) into the class summary, with no engine in it, so that the game
// page loads nothing of the review and the review page little beside the game.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "session/summary_csv.h"
#include "session/trace_reading.h"

namespace {

// A copy the caller frees with free().
char* handedOver(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

extern "C" {

// The CSV's first line.
EMSCRIPTEN_KEEPALIVE char* zed_summary_header() { return handedOver(zed::summaryCsvHeader()); }

// The summary (session/summary_csv.h, summaryJson) of the trace `trace` (`size` bytes). The caller frees the answer.
EMSCRIPTEN_KEEPALIVE char* zed_summary(const char* trace, int size) {
  return handedOver(
      zed::summaryJson(zed::summaryFromTraceText(std::string_view(trace, static_cast<std::size_t>(size)))));
}

}  // extern "C"
