// The replay tool's command line and script language.
#include <gtest/gtest.h>

#include "replay/replay_script.h"

namespace zed::replay {
namespace {

// The text holds eleven lines, eight of them commands. It mixes a CRLF line end, a line of blanks,
// tabs between fields and a last line without a newline, none of which may add, drop or damage a
// command.
TEST(ReplayScript, ReadsEveryCommandAndSkipsBlanksAndComments) {
  const ScriptResult result = parseScript(
      "# a title screen\n"
      "\n"
      "1 key 1\r\n"
      "   \t\n"
      "2.5\tkey   ESC\n"
      "2.5 hold LEFT 1.25\n"
      "3 snap out/game.pbm\n"
      "3 snap game.txt\n"
      "4 state state.txt\n"
      "5 autoplay 160\n"
      "6 key #");
  ASSERT_FALSE(result.error) << result.error->message;
  const std::vector<Command>& c = result.script.commands;
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].kind, CommandKind::key);
  EXPECT_EQ(c[0].key, "1");
  EXPECT_EQ(c[1].time, 2.5);
  EXPECT_EQ(c[1].key, keyEscape);
  EXPECT_EQ(c[2].kind, CommandKind::hold);
  EXPECT_EQ(c[2].key, keyLeft);
  EXPECT_EQ(c[2].seconds, 1.25);
  EXPECT_EQ(c[3].kind, CommandKind::snap);
  EXPECT_EQ(c[3].file, "out/game.pbm");
  EXPECT_EQ(c[4].file, "game.txt");
  EXPECT_EQ(c[5].kind, CommandKind::state);
  EXPECT_EQ(c[5].file, "state.txt");
  EXPECT_EQ(c[6].kind, CommandKind::autoplay);
  EXPECT_EQ(c[6].seconds, 160);
  EXPECT_EQ(c[7].key, "#");  // a '#' after the time is a key, not a comment
  EXPECT_EQ(c[7].line, 11);
}

TEST(ReplayScript, BadLinesNameTheirLineAndTheFault) {
  struct Case {
    const char* text;
    int line;
    const char* fault;
  };
  // Some of these would pass a looser parser: "1e2" is a number to the C library, and ".pbm" has
  // the right ending but no name before it. In the time-order case the bad line is 4 and the one
  // it is compared with is 3, so both numbers count the comment and the empty line.
  const Case cases[] = {
      {"1 jump", 1, "unknown command \"jump\""},
      {"x key a", 1, "bad time \"x\""},
      {"-1 key a", 1, "bad time"},
      {"1e2 key a", 1, "bad time"},
      {"1", 1, "a command must follow"},
      {"# first\n\n2 key a\n1 key b", 4, "earlier than the time of line 3"},
      {"1 key FOO", 1, "unknown key \"FOO\""},
      {"1 key F11", 1, "unknown key"},
      {"1 key", 1, "key takes one key name"},
      {"1 key a b", 1, "key takes one key name"},
      {"1 hold UP", 1, "hold takes a key name and seconds"},
      {"1 hold UP -2", 1, "bad duration \"-2\""},
      {"1 hold NOPE 2", 1, "unknown key"},
      {"1 snap shot.png", 1, "must end in .pbm"},
      {"1 snap .pbm", 1, "must end in .pbm"},
      {"1 snap a.pbm b.pbm", 1, "snap takes one file name"},
      {"1 state", 1, "state takes one file name"},
      {"1 autoplay", 1, "autoplay takes seconds"},
      {"1 autoplay soon", 1, "bad duration"},
  };
  for (const Case& c : cases) {
    const ScriptResult result = parseScript(c.text);
    ASSERT_TRUE(result.error) << c.text;
    EXPECT_EQ(result.error->line, c.line) << c.text;
    EXPECT_NE(result.error->message.find(c.fault), std::string::npos) << c.text << ": " << result.error->message;
    EXPECT_TRUE(result.script.commands.empty()) << c.text;
  }
}

TEST(ReplayScript, LongFieldsAreQuotedByTheirFirstSixtyCharactersAndLongNumbersRefused) {
  const std::string sixty(60, '7');
  // Most faults include the closing quote and the dots, which fixes the cut at exactly 60: a field
  // of 65 sevens is quoted as 60 of them, then "...".
  const struct {
    std::string text;
    std::string fault;
  } cases[] = {
      {"1 key " + std::string(1'000'000, 'k'), "unknown key \"" + std::string(60, 'k') + "\"... (a printable"},
      {std::string(65, '7') + " key a",
       "bad time \"" + sixty + "\"... (seconds since start, like 2 or 10.5, at most 64"},
      {"1 hold UP " + std::string(65, '7'), "at most 64 characters"},
      {"1 snap " + std::string(100, 'x') + ".png", "snap file \"" + std::string(60, 'x') + "\"... must end in .pbm"},
  };
  for (const auto& c : cases) {
    const ScriptResult result = parseScript(c.text);
    ASSERT_TRUE(result.error) << c.text.substr(0, 80);
    EXPECT_NE(result.error->message.find(c.fault), std::string::npos) << result.error->message;
    // Bounds the message however long the field is: the first case has a key name of a million
    // characters.
    EXPECT_LT(result.error->message.size(), 200u);
  }
  // 64 characters are still a number.
  EXPECT_EQ(parseSeconds("1." + std::string(62, '0')), 1.0);
}

TEST(ReplayScript, RunsUntilOneSecondAfterTheLastLineHasDoneItsPart) {
  struct Case {
    const char* text;
    double until;
  };
  // The end is the latest moment at which a command is finished, plus one second. A hold from 2
  // for 10 seconds finishes at 12, after the key at 5, so the answer is 13; autoplay from 2 for
  // 150 gives 2 + 150 + 1 = 153. Without commands the second counts from 0.
  const Case cases[] = {
      {"", 1},
      {"# nothing\n", 1},
      {"2 key 1\n7.5 snap a.txt", 8.5},
      {"2 hold UP 10\n5 key 1", 13},  // the hold lasts longer than the later key
      {"2 autoplay 150\n3 key ESC", 153},
  };
  for (const Case& c : cases) {
    const ScriptResult result = parseScript(c.text);
    ASSERT_FALSE(result.error) << c.text;
    EXPECT_DOUBLE_EQ(defaultUntil(result.script), c.until) << c.text;
  }
}

TEST(ReplayScript, NumbersAndTimesOfDay) {
  EXPECT_EQ(parseSeconds("12"), 12);
  EXPECT_EQ(parseSeconds("0.5"), 0.5);
  EXPECT_EQ(parseSeconds(".25"), 0.25);
  EXPECT_EQ(parseSeconds("3."), 3);
  // The C library's strtod would take several of these, such as "inf", "0x10" and " 1"; here a
  // sign, an exponent or a leading space is refused, and a point needs a digit beside it.
  for (const char* bad : {"", ".", "+1", "-1", "1e3", "inf", "nan", "1.2.3", "0x10", " 1"}) {
    EXPECT_FALSE(parseSeconds(bad)) << bad;
  }
  EXPECT_EQ(parseTimeOfDay("12:00:00"), 43200);
  EXPECT_EQ(parseTimeOfDay("00:00:00"), 0);
  EXPECT_DOUBLE_EQ(*parseTimeOfDay("23:59:59.99"), 86399.99);
  EXPECT_DOUBLE_EQ(*parseTimeOfDay("01:02:03.5"), 3723.5);
  // Hours need two digits, and a point must be followed by one or two: ".5" and ".99" pass above,
  // "." and ".123" fail.
  for (const char* bad : {"24:00:00", "12:60:00", "12:00:60", "1:00:00", "12:00", "12:00:00.", "12:00:00.123",
                          "12-00-00", "12:00:00x"}) {
    EXPECT_FALSE(parseTimeOfDay(bad)) << bad;
  }
}

OptionsResult parse(std::vector<std::string_view> args) { return parseOptions(args); }

TEST(ReplayOptions, DefaultsAndEveryOption) {
  const OptionsResult plain = parse({"demo.replay"});
  ASSERT_EQ(plain.error, "");
  EXPECT_EQ(plain.options.script, "demo.replay");
  EXPECT_EQ(plain.options.display, DisplayCard::cga);
  EXPECT_EQ(plain.options.startTimeOfDay, 43200);
  EXPECT_EQ(plain.options.step, 0.0005);
  EXPECT_FALSE(plain.options.until);
  EXPECT_EQ(plain.options.tonesFile, "");
  EXPECT_EQ(plain.options.dumpMapFile, "");

  // Both spellings, a value as the next argument and a value after "=", are mixed in one command
  // line, and a lone "-" counts as the script, not as an option.
  const OptionsResult all = parse({"--display", "hercules", "--start=23:59:50", "--step", "0.001", "--until", "20",
                                   "--tones", "t.log", "--dump-map=map.tsv", "-"});
  ASSERT_EQ(all.error, "");
  EXPECT_EQ(all.options.display, DisplayCard::hercules);
  EXPECT_EQ(all.options.startTimeOfDay, 86390);
  EXPECT_EQ(all.options.step, 0.001);
  EXPECT_EQ(all.options.until, 20);
  EXPECT_EQ(all.options.tonesFile, "t.log");
  EXPECT_EQ(all.options.dumpMapFile, "map.tsv");
  EXPECT_EQ(all.options.script, "-");

  EXPECT_EQ(parse({"--", "-odd-name"}).options.script, "-odd-name");
  EXPECT_TRUE(parse({"--help"}).help);
}

TEST(ReplayOptions, BadCommandLines) {
  struct Case {
    std::vector<std::string_view> args;
    const char* fault;
  };
  // The argument after an option is taken as its value even with a leading dash, so "-1" after
  // --step is a bad value and not an unknown option. "--tones=" gives an empty value, while
  // "--until" at the end gives none at all.
  const Case cases[] = {
      {{}, "no SCRIPT"},
      {{"a", "b"}, "only one SCRIPT"},
      {{"--colour", "x", "a"}, "unknown option \"--colour\""},
      {{"a", "--until"}, "--until needs a value"},
      {{"--display", "vga", "a"}, "bad value \"vga\" for --display"},
      {{"--start", "25:00:00", "a"}, "for --start"},
      {{"--step", "0", "a"}, "for --step"},
      {{"--step", "-1", "a"}, "for --step"},
      {{"--until", "soon", "a"}, "for --until"},
      {{"--tones=", "a"}, "for --tones"},
  };
  for (const Case& c : cases) {
    const OptionsResult result = parseOptions(c.args);
    EXPECT_NE(result.error.find(c.fault), std::string::npos) << c.fault << ": got \"" << result.error << "\"";
  }
}

}  // namespace
}  // namespace zed::replay
