/*
 * Turns a session summary into CSV rows and wraps those rows in JSON with the outline, places and
 * moments. Text is escaped by csvField before row joins it, since row adds only commas and the
 * line end. Both outputs walk games and places in the same order, so entry n of the moments
 * belongs to row n.
 */
#include "session/summary_csv.h"

#include <cmath>
#include <vector>

#include "session/json_text.h"

namespace zed {

namespace {

constexpr std::string_view lineEnd = "\r\n";

std::string row(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  line += lineEnd;
  return line;
}

}  // namespace

// Rounds the magnitude to whole tenths, then prints with integer arithmetic: 12.34 gives 123, then
// "12.3". The sign is kept only when a tenth remains, so -0.04 gives "0.0".
std::string tenthsText(double seconds) {
  const long long tenths = std::llround(std::fabs(seconds) * 10);
  return std::string(seconds < 0 && tenths != 0 ? "-" : "") + std::to_string(tenths / 10) + "." +
         std::to_string(tenths % 10);
}

// The apostrophe goes in before the quoting test, so it lands inside the quotes: =1,2 becomes
// "'=1,2".
std::string csvField(std::string_view text) {
  std::string value;
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) value += '\'';
  value += text;
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string summaryJson(const SessionSummary& session) {
  std::string json =
      "{\"rows\":" + jsonString(summaryCsvRows(session)) + ",\"outline\":" + jsonOutline(session.outline);
  json += ",\"places\":[";
  bool first = true;
  for (const GameSummary& game : session.games) {
    for (const PlaceAsked& place : game.places) {
      if (!first) json += ',';
      json += "[" + jsonString(place.name) + "," + std::to_string(place.point.x) + "," +
              std::to_string(place.point.y) + "]";
      first = false;
    }
  }
  // Row for row as summaryCsvRows writes them.
  json += "],\"moments\":[";
  // A session without games still has one CSV row, so null holds its position.
  if (session.games.empty()) json += "null";
  first = true;
  for (const GameSummary& game : session.games) {
    for (const PlaceAsked& place : game.places) {
      if (!first) json += ',';
      json += tenthsText(place.moment);
      first = false;
    }
  }
  return json + "],\"checksum\":" + jsonString(session.mapChecksum) + "}";
}

std::string summaryCsvHeader() {
  return row({"pupil", "class", "file", "verdict", "game", "map", "level", "assists", "score", "ended", "place",
              "asked_at", "found_at", "seconds", "help", "outcome", "why"});
}

std::string summaryCsvRows(const SessionSummary& session) {
  const std::vector<std::string> file = {csvField(session.player), csvField(session.className),
                                         csvField(session.file), csvField(verdictText(session))};
  const std::string why = csvField(session.why);
  std::string rows;
  if (session.games.empty()) {
    std::vector<std::string> fields = file;
    fields.insert(fields.end(),
                  {"", csvField(session.map), "", csvField(session.assists), "", "", "", "", "", "", "", "", why});
    return row(fields);
  }
  // A game with no places adds no row but keeps its number: if the second of three is empty, the
  // rows show 1 and 3.
  for (std::size_t g = 0; g < session.games.size(); ++g) {
    const GameSummary& game = session.games[g];
    for (const PlaceAsked& place : game.places) {
      std::vector<std::string> fields = file;
      const bool found = place.foundAt.has_value();
      // These 13 fields follow the four in file and must keep the header's order. The seconds are
      // rounded from the exact difference: asked at 1.04 and found at 2.06 show as 1.0 and 2.1,
      // with 1.0 seconds.
      fields.insert(fields.end(),
                    {std::to_string(g + 1), csvField(session.map), std::to_string(game.level),
                     csvField(session.assists), std::to_string(game.score), csvField(gameEndText(game.end)),
                     csvField(place.name), tenthsText(place.askedAt), found ? tenthsText(*place.foundAt) : "",
                     found ? tenthsText(*place.foundAt - place.askedAt) : "", std::to_string(place.help),
                     csvField(outcomeText(place.outcome)), why});
      rows += row(fields);
    }
  }
  return rows;
}

}  // namespace zed
