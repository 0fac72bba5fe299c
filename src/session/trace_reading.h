#pragma once
// The class summary read from a playback trace, with no engine: the places asked,
// found, helped and missed in each game, and how each game ended.
#include <string_view>

#include "session/class_summary.h"
#include "session/playback_trace.h"

namespace zed {

SessionSummary summaryFromTrace(const PlaybackTrace& trace);
// The same from a trace's text (traceText); a text that does not read gives a summary
// marked damaged, saying what is wrong.
SessionSummary summaryFromTraceText(std::string_view text);

}  // namespace zed
