/*
 * Assist settings are checked here in two stages: as text going through setAssist, assistValue,
 * the header lines and assistedKey, and then in whole games played on a GameRig. The game tests
 * store the assists in rig.program.assists before calling play. Keys are then typed at virtual
 * times counted from the first poll, and the tests judge the game by cursor positions, panel
 * cells, tones and the state left in rig.game.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/assist_options.h"
#include "game/assisted_play.h"
#include "game/target_selection.h"
#include "support/game_rig.h"

namespace zed::testing {
namespace {

TEST(AssistOptions, ValuesSetTheAssistsAndReadBack) {
  struct Case {
    const char* name;
    const char* value;
    const char* readBack;  // assistValue afterwards; "" for the default
  };
  // 150, hold and none are the defaults, so they read back as an empty string. A value without
  // separators is taken one character per key: ",.;/" names four keys, and its comma comes back as
  // COMMA because a bare comma separates names in the list form.
  const Case cases[] = {
      {"time", "150", ""},
      {"time", "300", "300"},
      {"time", "1500", "1500"},
      {"time", "off", "off"},
      {"steps", "hold", ""},
      {"steps", "tap", "tap"},
      {"keys", "none", ""},
      {"keys", "wasd", "w,a,s,d"},
      {"keys", "WASD", "w,a,s,d"},
      {"keys", "keypad", "8,4,2,6"},
      {"keys", "ijklhq", "i,j,k,l,h,q"},
      {"keys", ",.;/", "COMMA,.,;,/"},
      {"keys", "w,a,s,d,SPACE,q,e", "w,a,s,d,SPACE,q,e"},
      {"keys", "w,a,s,d,F2,TAB", "w,a,s,d,F2,TAB"},
      {"keys", "COMMA,a,s,d", "COMMA,a,s,d"},
  };
  for (const Case& c : cases) {
    // A new object per case keeps an earlier value from passing for this one's result.
    Assists assists;
    EXPECT_EQ(setAssist(assists, c.name, c.value), "") << c.name << " " << c.value;
    EXPECT_EQ(assistValue(assists, c.name), c.readBack) << c.name << " " << c.value;
    // What is read back sets the same again: the header lines and the page's memory.
    if (*c.readBack != '\0') {
      Assists again;
      EXPECT_EQ(setAssist(again, c.name, c.readBack), "") << c.readBack;
      EXPECT_EQ(assistValue(again, c.name), c.readBack);
    }
  }
}

TEST(AssistOptions, BadValuesGetOneClearReason) {
  struct Case {
    const char* name;
    std::string value;
    // Searched for inside the message, so a case may give just the telling part of it.
    std::string reason;
  };
  // Letters are compared without regard to case, which is why "wAsa" names a twice. Without commas
  // the 1000 letters k are refused too, and the message quotes the first 60 of them, with the dots
  // after the closing quote.
  const Case cases[] = {
      {"time", "200", "unknown time \"200\" (150, 300, 1500 or off)"},
      {"time", "", "unknown time \"\""},
      {"time", "OFF", "unknown time \"OFF\""},
      {"steps", "fast", "unknown steps \"fast\" (hold or tap)"},
      {"keys", "wa", "must name 4 to 7 keys"},
      {"keys", "abcdefgh", "must name 4 to 7 keys"},
      {"keys", "wasw", "names w twice"},
      {"keys", "wAsa", "names a twice"},
      {"keys", "w,a,s,ESC", "names ESC, which is one of the game's own keys"},
      {"keys", "w,a,s,F1", "names F1, which is one of the game's own keys"},
      {"keys", "w,a,s,UP", "one of the game's own keys"},
      {"keys", "w,a,s,BOGUS", "unknown key \"BOGUS\" in keys"},
      {"keys", "w\x01sd", "holds a character that is no key"},
      {"keys", std::string(1000, 'k'), "\"" + std::string(60, 'k') + "\"..."},
      // Control characters show as \xNN: the line quotes the bad key once, and stays short.
      {"keys", std::string(100, '\x1b') + ",a,s,d", "unknown key \"\\x1B\\x1B"},
      {"speed", "2", "unknown assist \"speed\" (time, steps or keys)"},
  };
  for (const Case& c : cases) {
    Assists assists;
    const std::string wrong = setAssist(assists, c.name, c.value);
    EXPECT_NE(wrong.find(c.reason), std::string::npos) << wrong;
    EXPECT_EQ(wrong.find('\n'), std::string::npos) << wrong;
    // The 100 control characters would take 400 characters on their own at four each, so this
    // limit holds only if the quoted key is cut.
    EXPECT_LE(wrong.size(), 400u) << wrong;  // one line a person reads, whatever was typed
    EXPECT_TRUE(noAssists(assists)) << "a bad value changes nothing: " << c.value;
  }
  // One object is carried through these steps because a conflict depends on two settings together.
  // SPACE as the fifth key stands for F1, which is fine until taps make SPACE the step key as
  // well. A seventh key takes over that role, so SPACE may then stay in fifth place.
  Assists spaced;
  ASSERT_EQ(setAssist(spaced, "keys", "w,a,s,d,SPACE"), "");
  EXPECT_EQ(assistConflict(spaced), "");
  ASSERT_EQ(setAssist(spaced, "steps", "tap"), "");
  EXPECT_NE(assistConflict(spaced).find("SPACE"), std::string::npos);
  ASSERT_EQ(setAssist(spaced, "keys", "w,a,s,d,SPACE,q,e"), "");
  EXPECT_EQ(assistConflict(spaced), "") << "a step key of its own frees SPACE";
}

TEST(AssistOptions, HeaderLinesOnlyForAssistsInForce) {
  Assists assists;
  EXPECT_TRUE(noAssists(assists));
  EXPECT_TRUE(assistLines(assists).empty());
  // Set in a different order from the expected lines: the output order is time, steps, keys,
  // whatever order they were chosen in.
  ASSERT_EQ(setAssist(assists, "keys", "wasd"), "");
  ASSERT_EQ(setAssist(assists, "time", "off"), "");
  ASSERT_EQ(setAssist(assists, "steps", "tap"), "");
  const std::vector<std::string> lines = {"time off", "steps tap", "keys w,a,s,d"};
  EXPECT_EQ(assistLines(assists), lines);
  Assists read;
  EXPECT_EQ(readAssistLines(lines, read), "");
  EXPECT_EQ(assistLines(read), lines);

  Assists unknown;
  // The first line is valid, so the reason must come from the second: one good line does not end
  // the reading.
  const std::string wrong = readAssistLines({"time 300", "colour blind"}, unknown);
  EXPECT_NE(wrong.find("the assist \"colour\" is unknown to this zedividud"), std::string::npos) << wrong;
  EXPECT_NE(readAssistLines({"time 7"}, unknown).find("unknown time \"7\""), std::string::npos);
}

TEST(AssistedKeys, TheSecondSetStandsForTheGameKeys) {
  Assists assists;
  ASSERT_EQ(setAssist(assists, "keys", "wasdhq"), "");
  // Position in the value decides the meaning: up, left, down, right, F1, ESC. Keys outside the
  // set, the game's own keys and the empty key pass through unchanged.
  const std::pair<KeyCode, KeyCode> cases[] = {
      {"w", keyUp},     {"W", keyUp}, {"a", keyLeft}, {"s", keyDown},         {"d", keyRight}, {"h", keyF1},
      {"q", keyEscape}, {"x", "x"},   {keyUp, keyUp}, {keyEscape, keyEscape}, {"", ""},        {keyF1, keyF1},
  };
  for (const auto& [typed, taken] : cases) EXPECT_EQ(assistedKey(assists, typed), taken) << typed;
  EXPECT_EQ(assistedKey(Assists{}, "w"), "w");

  EXPECT_FALSE(isStepKey(assists, " ")) << "without taps SPACE is an ordinary key";
  assists.tapSteps = true;
  EXPECT_TRUE(isStepKey(assists, " "));
  // The seventh letter is the step key, in either case, and naming it takes that role away from
  // SPACE.
  ASSERT_EQ(setAssist(assists, "keys", "wasdhqe"), "");
  EXPECT_TRUE(isStepKey(assists, "e"));
  EXPECT_TRUE(isStepKey(assists, "E"));
  EXPECT_FALSE(isStepKey(assists, " "));
}

// The x offsets the cross takes from where it started, polled after the keys.
std::vector<int> trackX(GameRig& rig, std::vector<TimedKey> keys) {
  std::vector<int> trace;
  // The callback is not mutable, so it changes this flag through a pointer. Without the flag the
  // keys would be typed again at each poll.
  auto typed = std::make_shared<bool>(false);
  const MapPoint start = startPoint;
  // The callback writes to the local trace by reference, so play has to run before this function
  // returns.
  rig.onPoll([&rig, &trace, typed, keys = std::move(keys), start] {
    if (!*typed) {
      *typed = true;
      // Counting from the first poll keeps the time spent before it from shifting the keys.
      for (const TimedKey& k : keys) rig.host.typeKey(rig.host.now() + k.after, k.key);
    }
    const int at = rig.game.cursor.x - start.x;
    // A position is stored when it differs from the last one, so waiting polls add nothing and the
    // trace starts with 0.
    if (trace.empty() || trace.back() != at) trace.push_back(at);
  });
  rig.play(1);
  return trace;
}

// With taps every arrow moves the chosen step, however fast or slow it follows; the
// step key switches between 5 and 1 and the panel shows the step.
TEST(AssistedPlay, TapsMoveTheChosenStep) {
  GameRig rig;
  rig.program.assists.tapSteps = true;
  // The first three arrows move 5 each, to 15, though one comes a second after the last and
  // another 0.05 s after. SPACE sets the step to 1, giving 16 and 17; the next SPACE sets it back
  // to 5, and Left ends at 12.
  const std::vector<int> trace = trackX(rig, {{0.5, keyRight},
                                              {1.5, keyRight},
                                              {1.55, keyRight},
                                              {1.6, KeyCode(" ")},
                                              {1.65, keyRight},
                                              {2.5, keyRight},
                                              {3.0, KeyCode(" ")},
                                              {3.1, keyLeft},
                                              {3.5, keyEscape}});
  EXPECT_EQ(trace, (std::vector<int>{0, 5, 10, 15, 16, 17, 12}));
  EXPECT_EQ(rig.game.tapStep, 5);
  EXPECT_EQ(rig.cells(11, 67, 11), "Stap  :   5");
  // 400 Hz is the tone the game gives for a key without meaning.
  EXPECT_TRUE(rig.tonesAt(400).empty()) << "the step key is no key without meaning";
}

TEST(AssistedPlay, WithoutTapsThePanelHasNoStep) {
  GameRig rig;
  rig.typeFromFirstPoll({{0.2, keyEscape}});
  rig.play(1);
  EXPECT_EQ(rig.cells(11, 67, 11), std::string(11, ' '));
  // The first clock check of a game ticks at once, from 150 to 149, and ESC at 0.2 s comes before
  // a second tick.
  EXPECT_EQ(rig.cells(5, 67, 11), "Tijd  : 149");
}

// The second set moves, helps and stops as the keys it stands for; its stop key also
// ends the game while the announcement empties the buffer.
TEST(AssistedPlay, TheSecondSetPlaysAsTheArrows) {
  GameRig rig;
  ASSERT_EQ(setAssist(rig.program.assists, "keys", "wasdhq"), "");
  // The first d is a single step to 1. The next follows within 0.23 s and moves 5, to 6, so
  // repeats count as they do for the arrow. The capital A then takes one step back to 5.
  const std::vector<int> trace =
      trackX(rig, {{0.5, KeyCode("d")}, {0.55, KeyCode("d")}, {1.0, KeyCode("A")}, {2.0, KeyCode("q")}});
  EXPECT_EQ(trace, (std::vector<int>{0, 1, 6, 5}));
  EXPECT_EQ(rig.game.escapeFlag, 1);
  EXPECT_TRUE(rig.mapUnchanged());

  GameRig help;
  ASSERT_EQ(setAssist(help.program.assists, "keys", "wasdhq"), "");
  // The blinks last about 2 s, so q at 3.0 s comes after them; typed earlier it would cut them
  // short.
  help.typeFromFirstPoll({{0.5, KeyCode("h")}, {3.0, KeyCode("q")}});
  help.play(1);
  EXPECT_EQ(help.tonesAt(300).size(), 5u) << "h blinks the place as F1 does";
  // The game stores the key after translation, so ESC is found here and not q.
  EXPECT_EQ(help.game.lastKey, keyEscape);
}

TEST(AssistedPlay, TheClockLengthsAndNoClock) {
  struct Case {
    const char* time;
    const char* panel;  // after three seconds of play
  };
  // ESC at 2.5 s allows three ticks, at about 0, 1 and 2 s, so 300 becomes 297. The field is
  // eleven cells wide in each case; 1497 uses the cell that is blank before three digits.
  for (const Case c : {Case{"300", "Tijd  : 297"}, Case{"1500", "Tijd  :1497"}, Case{"off", "Tijd  : uit"}}) {
    GameRig rig;
    ASSERT_EQ(setAssist(rig.program.assists, "time", c.time), "");
    rig.typeFromFirstPoll({{2.5, keyEscape}});
    rig.play(1);
    EXPECT_EQ(rig.cells(5, 67, 11), c.panel) << c.time;
    const bool off = std::string(c.time) == "off";
    EXPECT_EQ(rig.tonesAt(100).empty(), off) << "a tick is heard only with a clock: " << c.time;
    if (off) {
      // Zero is the resting value without a clock, whereas a clock that has run out leaves -1.
      EXPECT_EQ(rig.game.timeLeft, 0);
    }
  }
}

// Without a clock nothing ends the game but ESC, however long it lasts.
TEST(AssistedPlay, NoClockRunsUntilEscape) {
  GameRig rig;
  // Zero seconds means no clock here, not a game that is over at once.
  rig.program.assists.gameSeconds = 0;
  // 400 s is well beyond the usual 150, so a clock still running would have ended the game first.
  rig.typeFromFirstPoll({{400, keyEscape}});
  rig.play(1);
  EXPECT_EQ(rig.game.escapeFlag, 1);
  EXPECT_GT(rig.host.now(), 400);
  EXPECT_EQ(rig.game.timeLeft, 0);
}

}  // namespace
}  // namespace zed::testing
