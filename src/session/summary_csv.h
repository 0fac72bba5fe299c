#pragma once
// The class summary as CSV (RFC 4180): one row per place asked, and one row for a file
// or a session with none to show. The columns are in docs/classroom.md; the replay
// tool's --summary and the review page write the same bytes for the same files.
#include <string>

#include "session/class_summary.h"

namespace zed {

// The first line: the column names.
std::string summaryCsvHeader();
// The rows of one file.
std::string summaryCsvRows(const SessionSummary& session);

// Seconds with one decimal ("12.3"), the same on every processor and in WebAssembly.
std::string tenthsText(double seconds);

// For the review page: {"rows": the CSV rows, "outline": [x1, y1, x2, y2, ...] in map
// units, "places": [[name, x, y], ...] of the places asked, "moments": for each row, the
// place's PlaceAsked::moment (null for a row without a place), "checksum": the map's
// checksum as the recording's header names it}.
std::string summaryJson(const SessionSummary& session);

// One field, quoted when it holds a comma, a quote, CR or LF (quotes doubled); a text
// that a spreadsheet would take for a formula (it starts with = + - @) gets a ' first.
std::string csvField(std::string_view text);

}  // namespace zed
