// The replay tool's options for playing a recording instead of a script.
#include <gtest/gtest.h>

#include "replay/replay_script.h"

namespace zed::replay {
namespace {

// The arguments mix --name=value with --name value, and both forms must be read alike.
TEST(RecordingOptions, ARecordingTakesTheOutputsAndNoScript) {
  const OptionsResult result = parseOptions({"--recording", "game.zrec", "--tones=t.log", "--final-snap", "end.pbm",
                                             "--final-state", "end.txt", "--dump-map", "map.tsv"});
  ASSERT_EQ(result.error, "");
  EXPECT_EQ(result.options.recordingFile, "game.zrec");
  EXPECT_EQ(result.options.finalSnapFile, "end.pbm");
  EXPECT_EQ(result.options.finalStateFile, "end.txt");
  EXPECT_EQ(result.options.tonesFile, "t.log");
  // A recording takes the place of the script, so the script has to stay empty.
  EXPECT_EQ(result.options.script, "");
}

TEST(RecordingOptions, WhatARecordingFixesCannotBeGiven) {
  struct Case {
    std::vector<std::string_view> args;
    const char* fault;
  };
  // The clash must be found in either order: --start comes before --recording in one case and the
  // others come after it. The dependency also runs the other way, as the final outputs are refused
  // with a script. An empty value after the equals sign and a missing value are separate faults
  // with their own messages.
  const Case cases[] = {
      {{"--recording", "r", "script"}, "a SCRIPT and --recording cannot be given together"},
      {{"--recording", "r", "--display", "cga"}, "--display cannot be given with --recording"},
      {{"--start=23:59:00", "--recording", "r"}, "--start cannot be given with --recording"},
      {{"--recording", "r", "--step", "0.1"}, "--step cannot be given"},
      {{"--recording", "r", "--until", "9"}, "--until cannot be given"},
      {{"--final-snap", "a.pbm", "script"}, "--final-snap needs --recording"},
      {{"--final-state", "a.txt", "script"}, "--final-state needs --recording"},
      {{"--recording", "r", "--final-snap", "a.png"}, "must end in .pbm (pixels) or .txt (text grid)"},
      {{"--recording="}, "for --recording (a file name)"},
      {{"--recording"}, "--recording needs a value"},
  };
  for (const Case& c : cases) {
    const OptionsResult result = parseOptions(c.args);
    // An accepted command line leaves the error empty, where no fragment can be found, so it fails
    // here as well.
    EXPECT_NE(result.error.find(c.fault), std::string::npos) << c.fault << ": got \"" << result.error << "\"";
  }
}

}  // namespace
}  // namespace zed::replay
