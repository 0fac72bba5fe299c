// The loading screen: its texts and its two boxes, seen once both readers are done.
#include <gtest/gtest.h>

#include <optional>

#include "shell/credits.h"
#include "support/display_probe.h"
#include "support/program_run.h"

namespace zed::testing {
namespace {

TEST(LoadingScreen, TextsAndBoxes) {
  ProgramRun run;
  std::optional<Framebuffer> loaded;
  int calls = 0;
  run.program.hooks.loaded = [&](const Program& p) {
    ++calls;
    loaded = p.screen.display();
  };
  run.host.typeKey(1, "9");
  EXPECT_EQ(run.runUntil(5), 0);
  ASSERT_EQ(calls, 1);
  const Framebuffer& d = *loaded;
  EXPECT_EQ(d.mode, 2);

  EXPECT_EQ(textAt(d, 4, 10, 11), " NEDERLAND ");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(textAt(d, 8 + i, 7, 9).substr(0, loadingCredit[i].size()), loadingCredit[i]);
  // The second text covers the first exactly.
  EXPECT_EQ(textAt(d, 23, 4, 23), " Inlezen plaatsen..... ");

  // Title box and credit box, drawn through the loading window.
  const PixelRect titleBox{19, 18, 215, 36}, creditBox{19, 49, 151, 85};
  EXPECT_TRUE(isLoneBox(d, titleBox));
  EXPECT_TRUE(isLoneBox(d, creditBox));
  const PixelRect titleInside{20, 19, 214, 35}, creditInside{20, 50, 150, 84};
  EXPECT_EQ(litPixels(d, titleInside), litPixels(d, cellsOf(4, 11, 9)));
  int credits = 0;
  for (int i = 0; i < 3; ++i) credits += litPixels(d, cellsOf(8 + i, 7, 9));
  EXPECT_GT(credits, 0);
  EXPECT_EQ(litPixels(d, creditInside), credits);
}

}  // namespace
}  // namespace zed::testing
