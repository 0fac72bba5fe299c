/*
 * Feeds argument lists to the command-line parser and checks the action, options and error text
 * that come back. Accepted lines are checked field by field, refused ones by a part of their
 * reason. The last two tests check the texts shown to the user: the error message with its hint,
 * and the usage.
 */
#include <gtest/gtest.h>

#include "hosts/sdl/options.h"

namespace zed {
namespace {

using Action = ParsedCommandLine::Action;

// Taking a vector lets a test write the arguments as a braced list; the views point at literals or
// at strings the test keeps alive.
ParsedCommandLine parse(std::vector<std::string_view> args) { return parseCommandLine(args); }

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
  const ParsedCommandLine p = parse({});
  EXPECT_EQ(p.action, Action::play);
  EXPECT_EQ(p.options.display, DisplayCard::cga);
  EXPECT_EQ(p.options.scale, 1);
  EXPECT_EQ(p.options.aspect, Aspect::fourThree);
  EXPECT_FALSE(p.options.fullscreen);
  EXPECT_FALSE(p.options.mute);
  EXPECT_EQ(p.options.look, Look{});
}

TEST(CommandLine, EveryOptionTakesEffect) {
  // One line mixes both spellings of a value, "--scale=3" and "--aspect square", with switches
  // that take none, so an option that consumed too much would lose the next one.
  const ParsedCommandLine p =
      parse({"--display", "hercules", "--scale=3", "--aspect", "square", "--fullscreen", "--mute"});
  ASSERT_EQ(p.action, Action::play) << p.error;
  EXPECT_EQ(p.options.display, DisplayCard::hercules);
  EXPECT_EQ(p.options.scale, 3);
  EXPECT_EQ(p.options.aspect, Aspect::square);
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_TRUE(p.options.mute);

  EXPECT_EQ(parse({"--display=text"}).options.display, DisplayCard::text);
  EXPECT_EQ(parse({"--map", "gelderland.zmap"}).options.mapFile, "gelderland.zmap");
  // Everything after the equals sign is the value, so a file name with a space stays whole.
  EXPECT_EQ(parse({"--map=a b.zmap"}).options.mapFile, "a b.zmap");
  EXPECT_EQ(parse({}).options.mapFile, "");
  EXPECT_EQ(parse({"--record", "game.zrec"}).recordFile, "game.zrec");
  EXPECT_EQ(parse({"--play=game.zrec", "--scale", "2"}).playFile, "game.zrec");
  const ParsedCommandLine named = parse({"--record", "g.zrec", "--player", "Anna de Vries", "--class=7b"});
  EXPECT_EQ(named.player, "Anna de Vries");
  EXPECT_EQ(named.className, "7b");
  // A repeated option is no error: the last value wins, here 4:3 over square.
  EXPECT_EQ(parse({"--aspect", "square", "--aspect", "4:3"}).options.aspect, Aspect::fourThree);

  struct LookCase {
    std::vector<std::string_view> args;
    Look look;
  };
  // Each case also pins what was not named: a monitor alone leaves the second field false, and
  // --crt sets it whether it stands before or after --monitor.
  const LookCase looks[] = {
      {{"--monitor", "green"}, {Monitor::green, false}},
      {{"--monitor=amber"}, {Monitor::amber, false}},
      {{"--monitor", "white", "--crt"}, {Monitor::white, true}},
      {{"--crt", "--monitor", "amber"}, {Monitor::amber, true}},
      {{"--monitor", "green", "--monitor", "white"}, {Monitor::white, false}},
  };
  // The assists are kept as given, in order; the game reads and checks their values.
  const ParsedCommandLine a = parse({"--time", "300", "--steps=tap", "--keys", "wasd"});
  ASSERT_EQ(a.action, Action::play) << a.error;
  // The names are kept without their dashes, and both spellings of a value end up as the same kind
  // of pair.
  const std::vector<std::pair<std::string, std::string>> assists = {
      {"time", "300"}, {"steps", "tap"}, {"keys", "wasd"}};
  EXPECT_EQ(a.assists, assists);
  EXPECT_TRUE(parse({}).assists.empty());

  for (const LookCase& c : looks) {
    const ParsedCommandLine q = parse(c.args);
    ASSERT_EQ(q.action, Action::play) << q.error;
    EXPECT_EQ(q.options.look, c.look) << c.args.front();
  }
}

TEST(CommandLine, HelpAndVersionWinOverPlaying) {
  EXPECT_EQ(parse({"--help"}).action, Action::help);
  EXPECT_EQ(parse({"--mute", "-h"}).action, Action::help);
  EXPECT_EQ(parse({"--version"}).action, Action::version);
  // Help wins here although --version comes first.
  EXPECT_EQ(parse({"--version", "--help"}).action, Action::help);
  EXPECT_NE(versionText().find("zedividud "), std::string::npos);
}

TEST(CommandLine, WrongArgumentsAreErrorsWithAReason) {
  struct Case {
    std::vector<std::string_view> args;
    std::string reasonPart;
  };
  // Must outlive the table, whose cases hold views of it rather than copies. Quoted in full, it
  // would break the length check below.
  const std::string longField(100'000, 'x');
  // A wrong scale may be out of range, as 0 and 9, have a tail, as 2x, or be empty, as "--scale=".
  // Where a line holds more than one matter, the case also pins which is reported: "--help
  // --bogus" is an error, not help.
  const Case cases[] = {
      {{"--colour"}, "unknown option \"--colour\""},
      {{"cga"}, "unknown option \"cga\""},
      {{"--display", "ega"}, "unknown display \"ega\""},
      {{"--display"}, "needs a value"},
      {{"--scale", "0"}, "scale \"0\""},
      {{"--scale", "9"}, "scale \"9\" is not a whole number from 1 to 8"},
      {{"--scale", "2x"}, "scale \"2x\""},
      {{"--scale", "-1"}, "scale \"-1\""},
      {{"--scale="}, "scale \"\""},
      {{"--aspect", "16:9"}, "unknown aspect \"16:9\""},
      {{"--mute=yes"}, "takes no value"},
      {{"--monitor", "blue"}, "unknown monitor \"blue\" (white, green or amber)"},
      {{"--monitor"}, "needs a value"},
      {{"--crt=1"}, "takes no value"},
      {{"--help", "--bogus"}, "unknown option \"--bogus\""},
      {{"--map"}, "needs a value"},
      {{"--map="}, "option --map needs a file name"},
      {{"--record"}, "needs a value"},
      {{"--play="}, "--play needs a file name"},
      {{"--record", "a", "--play", "b"}, "--record and --play cannot be given together"},
      {{"--play", "a", "--display", "text"}, "--display cannot be given with --play"},
      {{"--time"}, "needs a value"},
      {{"--steps"}, "needs a value"},
      {{"--play", "a", "--keys", "wasd"}, "--keys cannot be given with --play (the recording fixes it)"},
      {{"--player", "Anna"}, "--player and --class name a recording: give them with --record"},
      {{"--record", "a", "--class=7b", "--play", "b"}, "--record and --play cannot be given together"},
      {{"--record", "a", "--player", " "}, "option --player needs a name"},
      {{"--record", "a", "--class"}, "needs a value"},
      // A long field is quoted by its first 60 characters only.
      {{"--display", longField}, "unknown display \"" + std::string(60, 'x') + "\"... (cga"},
      {{longField}, "unknown option \"" + std::string(60, 'x') + "\"..."},
  };
  // Reasons are matched by a part, so the rest of the wording may change; the limits of one line
  // and under 200 characters hold for the whole text.
  for (const Case& c : cases) {
    const ParsedCommandLine p = parse(c.args);
    EXPECT_EQ(p.action, Action::error) << c.reasonPart;
    EXPECT_NE(p.error.find(c.reasonPart), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line: " << p.error;
    EXPECT_LT(p.error.size(), 200u) << p.error.substr(0, 200);
  }
}

TEST(CommandLine, AnErrorIsTheReasonAndAPointerToTheUsage) {
  // The reason goes in unchanged after the program name, and both lines end with a newline.
  EXPECT_EQ(commandLineErrorText("zedividud", "unknown option '--bogus'"),
            "zedividud: unknown option '--bogus'\n"
            "Try 'zedividud --help' for more information.\n");
}

TEST(CommandLine, UsageNamesEveryOption) {
  // The usage lines of --time, --steps and --keys are passed in by the caller; the search covers
  // them along with the rest.
  const std::string usage = usageText("zedividud", "  --time T\n  --steps S\n  --keys K\n");
  for (std::string_view option :
       {"--display", "--scale", "--aspect", "--monitor", "--crt", "--fullscreen", "--mute", "--map", "--record",
        "--player", "--class", "--play", "--help", "--version", "--time", "--steps", "--keys"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace zed
