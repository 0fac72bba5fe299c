/*
 * Checks to the byte how a session's summary is written out and how the names typed for it are
 * cleaned and read back. Summaries are filled in by hand and turned into CSV rows, and the review
 * page's JSON carries those same rows as one string beside the outline, places and moments. A
 * change to quoting, rounding or column order therefore shows in both forms. Names take another
 * path: they are cleaned, put in a header line, and looked up again in a recording's header. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "session/header_lines.h"
#include "session/summary_csv.h"

namespace zed {
namespace {

TEST(SummaryCsv, FieldsAreQuotedAsRfc4180SaysAndNeverAFormula) {
  // A field that begins with =, +, - or @ would be run as a formula by a spreadsheet, so an
  // apostrophe goes before it. That comes first and the quoting after it, which puts the
  // apostrophe inside the quotes when a field needs both.
  const std::pair<const char*, const char*> cases[] = {
      {"Gorinchem", "Gorinchem"},
      {"", ""},
      {"Capelle a/d IJssel", "Capelle a/d IJssel"},
      {"de Vries, Anna", "\"de Vries, Anna\""},
      {"Anna \"An\"", "\"Anna \"\"An\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"=1+1", "'=1+1"},
      {"+31", "'+31"},
      {"-x", "'-x"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"=\"a\",b", "\"'=\"\"a\"\",b\""},
      {"Liège", "Liège"},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(csvField(text), field) << text;
}

TEST(SummaryCsv, RowsPerPlaceAndOneForAFileWithoutGames) {
  SessionSummary bad;
  bad.file = "x.zrec";
  bad.verdict = Verdict::drifts;
  bad.at = 12.345;
  bad.why = "drift at 12.35 s (seam call 9): the picture differs";
  // A file without games still fills all 17 columns, leaving those from game to outcome blank, so
  // that why stays under its own heading.
  EXPECT_EQ(summaryCsvRows(bad),
            ",,x.zrec,drifts at 12.3 s,,,,,,,,,,,,,drift at 12.35 s (seam call 9): the picture differs\r\n");

  SessionSummary good;
  good.file = "anna.zrec";
  good.player = "de Vries, Anna";
  good.className = "7b";
  good.verdict = Verdict::matches;
  good.map = "builtin";
  GameSummary game;
  game.level = 2;
  game.score = 1;
  game.end = GameEnd::escape;
  game.places.push_back(
      {.index = 5, .name = "Gorinchem", .askedAt = 0, .foundAt = 12.24, .outcome = PlaceOutcome::found});
  // Without a foundAt both found_at and seconds stay blank, not 0, which would read as found at
  // once.
  game.places.push_back({.index = 7,
                         .name = "Leiderdorp",
                         .askedAt = 16.01,
                         .foundAt = std::nullopt,
                         .help = 1,
                         .outcome = PlaceOutcome::stopped});
  good.games.push_back(game);
  // The pupil, file and game fields are repeated on each row, so a row can be read alone. Seconds
  // is found_at less asked_at: 12.24 less 0, shown as 12.2.
  EXPECT_EQ(summaryCsvRows(good),
            "\"de Vries, Anna\",7b,anna.zrec,matches,1,builtin,2,,1,ESC,Gorinchem,0.0,12.2,12.2,0,found,\r\n"
            "\"de Vries, Anna\",7b,anna.zrec,matches,1,builtin,2,,1,ESC,Leiderdorp,16.0,,,1,stopped,\r\n");
  EXPECT_EQ(
      summaryCsvHeader(),
      "pupil,class,file,verdict,game,map,level,assists,score,ended,place,asked_at,found_at,seconds,help,outcome,"
      "why\r\n");
}

TEST(SummaryCsv, TheReviewPagesJsonHoldsTheRowsTheOutlineAndThePlaces) {
  SessionSummary s;
  s.file = "a\"b.zrec";
  s.verdict = Verdict::matches;
  s.map = "builtin";
  s.mapChecksum = "00000000";
  s.outline = {{{400, 5100}, {410, 5105}}};
  GameSummary game;
  PlaceAsked place;
  place.index = 1;
  place.name = "Den \"Haag\"\n";
  place.point = {500, 5200};
  place.moment = 20.04;
  game.places.push_back(place);
  s.games.push_back(game);
  EXPECT_EQ(summaryJson(s),
            "{\"rows\":\",,\\\"a\\\"\\\"b.zrec\\\",matches,1,builtin,0,,0,time's up,"
            "\\\"Den \\\"\\\"Haag\\\"\\\"\\u000a\\\",0.0,,,0,missed,\\u000d\\u000a\","
            "\"outline\":[400,5100,410,5105],\"places\":[[\"Den \\\"Haag\\\"\\u000a\",500,5200]],"
            "\"moments\":[20.0],\"checksum\":\"00000000\"}");
}

// The moments stand row for row beside the CSV's rows, so that the page finds each
// place's moment in the recording by the row's number.
TEST(SummaryCsv, TheReviewPagesMomentsFollowTheRows) {
  SessionSummary none;  // a file that did not play: one row, no place
  none.verdict = Verdict::drifts;
  SessionSummary two;  // two games: the moments run on over the whole recording
  two.verdict = Verdict::matches;
  const auto askedAt = [](double moment) {
    PlaceAsked place;
    place.moment = moment;
    return place;
  };
  GameSummary first, second;
  first.places = {askedAt(31.2), askedAt(41.26)};
  second.places = {askedAt(250.0)};
  two.games = {first, second};
  SessionSummary empty;  // a game that holds no place: no row, no moment
  empty.verdict = Verdict::cutShort;
  empty.games.emplace_back();
  const struct {
    const SessionSummary* session;
    const char* moments;
    std::size_t rows;
  } cases[] = {
      {&none, "\"moments\":[null]", 1},
      {&two, "\"moments\":[31.2,41.3,250.0]", 3},
      {&empty, "\"moments\":[]", 0},
  };
  for (const auto& c : cases) {
    const std::string json = summaryJson(*c.session);
    const std::size_t from = json.find("\"moments\":");
    // The search for the bracket starts at the moments, as other arrays may come before them;
    // adding 1 keeps the bracket in the piece.
    EXPECT_EQ(json.substr(from, json.find(']', from) + 1 - from), c.moments);
    const std::string csv = summaryCsvRows(*c.session);
    std::size_t rows = 0;
    // Each row ends in CR LF, and no field here holds that pair, so counting the pairs counts the
    // rows.
    for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2)) ++rows;
    EXPECT_EQ(rows, c.rows) << c.moments;
  }
}

TEST(HeaderLines, ATypedNameIsMadeSafe) {
  // A line end is dropped, not turned into a blank, so a typed name cannot start a header line of
  // its own. The lone \xC3 is the first half of a two-byte UTF-8 letter and goes too, after which
  // the blank before it is trimmed.
  const std::pair<std::string, std::string> cases[] = {
      {"Anna", "Anna"},
      {"  Anna   de  Vries  ", "Anna de Vries"},
      {"Anna\nclass 8", "Annaclass 8"},
      {"Zoë \xC3", "Zoë"},
      {"\x1b[31mred", "[31mred"},
      {std::string(100, 'a'), std::string(60, 'a')},
      {"   ", ""},
  };
  for (const auto& [typed, clean] : cases) EXPECT_EQ(cleanPersonField(typed), clean) << typed;
  EXPECT_EQ(personHeaderLine("player", " Anna "), "player Anna\n");
  // A name with nothing left after cleaning gives no line at all, not a line with an empty value.
  EXPECT_EQ(personHeaderLine("player", " \t"), "");

  // The blank line ends the header, so the second player line belongs to what follows and is not
  // looked at.
  const std::string header = "ZEDIVIDUD RECORDING 1\nprogram 1.0.0\nplayer Bram\n\nplayer Not this";
  EXPECT_EQ(headerLineValue(header, "player"), "Bram");
  EXPECT_EQ(headerLineValue(header, "class"), std::nullopt);
  // This header breaks off before its blank line, so the name might be only half there; no value
  // is given.
  EXPECT_EQ(headerLineValue("ZEDIVIDUD RECORDING 1\nplayer Cut", "player"), std::nullopt);
  EXPECT_EQ(headerLineValue("something else\nplayer X\n\n", "player"), std::nullopt);
  EXPECT_EQ(headerFormat(header), 1);
  // The format comes from the first line alone, so here no blank line is needed, and all digits
  // count: 12, not 1.
  EXPECT_EQ(headerFormat("ZEDIVIDUD RECORDING 12\n"), 12);
  EXPECT_EQ(headerFormat("ZEDIVIDUD RECORDING x\n"), std::nullopt);
}

}  // namespace
}  // namespace zed
