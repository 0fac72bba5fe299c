// Passes of the main loop, played from the keyboard on the whole program.
#include <gtest/gtest.h>

#include <vector>

#include "support/display_probe.h"
#include "support/program_run.h"

namespace zed::testing {
namespace {

struct GameEnd {
  double at;
  int level;
  int escapeFlag;
};

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    run.program.hooks.gameEnded = [this](const Program& p) {
      ends.push_back({run.host.now(), p.game.level, p.game.escapeFlag});
    };
  }
  // Whether the title screen is on view (and not the level menu over it).
  bool titleOnView() const {
    const Framebuffer& d = run.host.display();
    return textAt(d, 15, 18, 34) == std::string(12, ' ') + "1. Plaatsenspel spelen" &&
           textAt(d, 18, 52, 12) == std::string(12, ' ');
  }
  ProgramRun run;
  std::vector<GameEnd> ends;
};

// ESC in the level menu: no game, the level kept, the title screen drawn again.
TEST_F(MainLoop, EscapeInTheLevelMenuLeadsBackToTheTitle) {
  run.host.typeKey(1, "1");
  run.host.typeKey(2, keyEscape);
  run.host.typeKey(4, "9");
  bool inMenu = false, titleAgain = false;
  run.host.at(1.5, [&] { inMenu = textAt(run.host.display(), 18, 52, 12) == "0. Niveau 10"; });
  run.host.at(3, [&] { titleAgain = titleOnView(); });
  EXPECT_EQ(run.runUntil(10), 0);
  EXPECT_TRUE(inMenu);
  EXPECT_TRUE(titleAgain);
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(run.program.game.level, 0);
  EXPECT_TRUE(run.host.tones().empty());
}

// ESC during a game: no time's-up screen, back to the title screen.
TEST_F(MainLoop, EscapeDuringAGameLeadsBackToTheTitle) {
  run.host.typeKey(1, "1");
  run.host.typeKey(2, "3");
  run.host.typeKey(10, keyEscape);
  run.host.typeKey(14, "9");
  bool titleAgain = false;
  run.host.at(12, [&] { titleAgain = titleOnView(); });
  EXPECT_EQ(run.runUntil(20), 0);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].level, 3);
  EXPECT_EQ(ends[0].escapeFlag, 1);
  EXPECT_NEAR(ends[0].at, 10, 0.5);
  EXPECT_TRUE(titleAgain);
}

// The clock running out: the time's-up screen, then after a key the title screen.
TEST_F(MainLoop, TimeUpThenTheTitle) {
  run.host.typeKey(1, "1");
  run.host.typeKey(2, "0");
  run.host.typeKey(170, " ");
  run.host.typeKey(175, "9");
  bool timeUp = false, titleAgain = false;
  run.host.at(165, [&] { timeUp = textAt(run.host.display(), 14, 27, 17) == " Tijd is om !!!! "; });
  run.host.at(172, [&] { titleAgain = titleOnView(); });
  EXPECT_EQ(run.runUntil(180), 0);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].level, 10);
  EXPECT_EQ(ends[0].escapeFlag, 0);
  EXPECT_TRUE(timeUp);
  EXPECT_TRUE(titleAgain);
}

// The screen the program says it shows, for hosts that tell it: each screen of a pass
// in turn, read every quarter second.
TEST_F(MainLoop, SaysWhichScreenItShows) {
  run.host.typeKey(1, "2");
  run.host.typeKey(2, keyEscape);
  run.host.typeKey(3, "1");
  run.host.typeKey(4, "1");
  run.host.typeKey(170, " ");
  run.host.typeKey(175, "9");
  std::vector<Shown> seen;
  for (int quarter = 0; quarter < 4 * 174; ++quarter) {
    run.host.at(quarter / 4.0, [&] {
      if (seen.empty() || seen.back() != run.program.shown) seen.push_back(run.program.shown);
    });
  }
  EXPECT_EQ(run.runUntil(180), 0);
  const std::vector<Shown> expected = {Shown::loading, Shown::title,  Shown::instructions,
                                       Shown::title,   Shown::levels, Shown::game,
                                       Shown::timeUp,  Shown::anyKey, Shown::title};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace zed::testing
