// window_reference [--tall] SCREENSHOT.pgm: checks a screenshot of the game's window
// (scale 1, cga; square pixels, or with --tall the 4:3 window of 640x480) against the
// title screen that the same program draws on the headless host.
//
// The title screen sprinkles up to 500 random dots, seeded from the clock, so the two
// pictures cannot be equal. The reference is therefore the title screen as it stands
// before its first dot (at the poll that empties the key buffer): every pixel lit
// there must be lit in the screenshot, since dots only light pixels, and at most 500
// more pixels may be lit. Every pixel must be pure black or pure white, so a blurred,
// shifted or scaled picture fails.
//
// In the 4:3 window each picture row is 2.4 window rows high: scaled up three times
// with nearest-neighbour, then down by 4/5 with a linear filter. Window rows that the
// filter draws from a single picture row must show it clearly (lit at least 200,
// dark at most 55); rows on a boundary between two picture rows are blends and are
// not checked. A dot covers up to three window rows.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "machine/picture.h"
#include "support/netpbm.h"
#include "support/program_run.h"

namespace {

constexpr int dotLimit = 500;

using Grey = zed::testing::NetpbmImage;  // a value a pixel

// The title screen before its first dot, or nothing when the program never shows it.
std::optional<zed::Picture> titleScreen() {
  zed::testing::ProgramRun run;
  std::optional<zed::Picture> picture;
  run.host.onPoll([&](zed::KeyBuffer&) {
    if (picture) return;
    const zed::Framebuffer& d = run.host.display();
    if (d.mode == 2 && zed::gridText(d).find("MAAK UW KEUZE") != std::string::npos) {
      picture = zed::renderPicture(d);
      throw zed::RunStopped{run.host.now()};
    }
  });
  run.runUntil(30);
  return picture;
}

struct Counts {
  long lit = 0, missing = 0, extra = 0, unclear = 0, checked = 0;
};

// Square pixels: the screenshot is the picture itself.
Counts compareSquare(const Grey& shot, const zed::Picture& reference) {
  Counts n;
  for (std::size_t i = 0; i < shot.values.size(); ++i) {
    const unsigned char v = shot.values[i];
    const bool wanted = reference.lit[i] != 0;
    n.unclear += v != 0 && v != 255;
    n.lit += wanted;
    n.missing += wanted && v < 128;
    n.extra += !wanted && v >= 128;
    ++n.checked;
  }
  return n;
}

// The picture row whose pixels alone make window row y of a 4:3 window, or -1 when
// the linear filter mixes two picture rows there.
int pureRow(int y, int windowHeight, int pictureHeight) {
  const int enlargedHeight = pictureHeight * ((windowHeight + pictureHeight - 1) / pictureHeight);
  const double at = (y + 0.5) * enlargedHeight / windowHeight - 0.5;  // in the enlargement
  const int below = static_cast<int>(at < 0 ? 0 : at), above = std::min(below + 1, enlargedHeight - 1);
  const int factor = enlargedHeight / pictureHeight;
  return below / factor == above / factor ? below / factor : -1;
}

Counts compareTall(const Grey& shot, const zed::Picture& reference) {
  Counts n;
  for (int y = 0; y < shot.height; ++y) {
    const int row = pureRow(y, shot.height, reference.height);
    if (row < 0) continue;
    for (int x = 0; x < shot.width; ++x) {
      const unsigned char v = shot.values[static_cast<std::size_t>(y) * shot.width + x];
      const bool wanted = reference.lit[static_cast<std::size_t>(row) * reference.width + x] != 0;
      n.unclear += v > 55 && v < 200;
      n.lit += wanted;
      n.missing += wanted && v < 128;
      n.extra += !wanted && v >= 128;
      ++n.checked;
    }
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const bool tall = argc == 3 && std::string(argv[1]) == "--tall";
  if (argc != 2 && !tall) {
    std::cerr << "usage: window_reference [--tall] SCREENSHOT.pgm\n";
    return 2;
  }
  const char* path = argv[argc - 1];
  Grey shot;
  if (!zed::testing::readNetpbm(path, 1, shot)) {
    std::cerr << "cannot read the screenshot " << path << "\n";
    return 1;
  }
  const auto reference = titleScreen();
  if (!reference) {
    std::cerr << "the headless program never showed the title screen\n";
    return 1;
  }
  const int wantedHeight = tall ? reference->width * 3 / 4 : reference->height;
  if (shot.width != reference->width || shot.height != wantedHeight) {
    std::cerr << "screenshot is " << shot.width << "x" << shot.height << ", not " << reference->width << "x"
              << wantedHeight << "\n";
    return 1;
  }
  const Counts n = tall ? compareTall(shot, *reference) : compareSquare(shot, *reference);
  const long extraLimit = tall ? 3 * dotLimit : dotLimit;
  std::cout << "checked " << n.checked << " pixels: reference lit " << n.lit << ", missing " << n.missing
            << ", extra " << n.extra << " (dots, at most " << extraLimit << "), unclear " << n.unclear << "\n";
  return n.unclear == 0 && n.missing == 0 && n.extra <= extraLimit && n.lit > 0 ? 0 : 1;
}
