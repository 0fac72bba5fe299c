// window_reference SCREENSHOT.pgm: checks a screenshot of the game's window (square
// pixels, scale 1, cga) against the title screen that the same program draws on the
// headless host.
//
// The title screen sprinkles up to 500 random dots, seeded from the clock, so the two
// pictures cannot be equal. The reference is therefore the title screen as it stands
// before its first dot (at the poll that empties the key buffer): every pixel lit
// there must be lit in the screenshot, since dots only light pixels, and at most 500
// more pixels may be lit. Every pixel must be pure black or pure white, so a blurred,
// shifted or scaled picture fails.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/snapshot.h"
#include "support/program_run.h"

namespace {

constexpr int dotLimit = 500;

struct Grey {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> values;
};

// A binary PGM (P5) of 8-bit values.
bool readPgm(const std::string& path, Grey& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  if (!in || magic != "P5" || maxValue != 255 || image.width <= 0 || image.height <= 0) return false;
  in.get();
  image.values.resize(static_cast<std::size_t>(image.width) * image.height);
  in.read(reinterpret_cast<char*>(image.values.data()), static_cast<std::streamsize>(image.values.size()));
  return static_cast<bool>(in);
}

// The title screen before its first dot, or nothing when the program never shows it.
std::optional<zed::Picture> titleScreen() {
  zed::testing::ProgramRun run;
  std::optional<zed::Picture> picture;
  run.host.onPoll([&](zed::KeyBuffer&) {
    if (picture) return;
    const zed::Display& d = run.host.display();
    if (d.mode == 2 && zed::gridText(d).find("MAAK UW KEUZE") != std::string::npos) {
      picture = zed::renderPicture(d);
      throw zed::RunStopped{run.host.now()};
    }
  });
  run.runUntil(30);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: window_reference SCREENSHOT.pgm\n";
    return 2;
  }
  Grey shot;
  if (!readPgm(argv[1], shot)) {
    std::cerr << "cannot read the screenshot " << argv[1] << "\n";
    return 1;
  }
  const auto reference = titleScreen();
  if (!reference) {
    std::cerr << "the headless program never showed the title screen\n";
    return 1;
  }
  if (shot.width != reference->width || shot.height != reference->height) {
    std::cerr << "screenshot is " << shot.width << "x" << shot.height << ", the picture " << reference->width
              << "x" << reference->height << "\n";
    return 1;
  }
  long grey = 0, missing = 0, extra = 0, lit = 0;
  for (std::size_t i = 0; i < shot.values.size(); ++i) {
    const unsigned char v = shot.values[i];
    if (v != 0 && v != 255) ++grey;
    const bool shotLit = v >= 128, wanted = reference->lit[i] != 0;
    lit += wanted;
    if (wanted && !shotLit) ++missing;
    if (!wanted && shotLit) ++extra;
  }
  std::cout << "reference lit " << lit << ", missing " << missing << ", extra " << extra << " (dots, at most "
            << dotLimit << "), grey " << grey << "\n";
  return grey == 0 && missing == 0 && extra <= dotLimit && lit > 0 ? 0 : 1;
}
