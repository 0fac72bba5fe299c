// look_check amber|scan-lines SCREENSHOT.ppm: checks a screenshot of the game's window
// for the monitor's look.
//   amber       every pixel is black or the amber phosphor at some brightness (red full
//               scale, green at the phosphor's share of it, no blue), and many are lit;
//               no pixel is white or grey.
//   scan-lines  the picture tube's scan lines: many window rows that show lit pixels
//               are dimmed as a whole (their brightest pixel well below full), far more
//               than in the plain picture.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/common/view/look.h"
#include "support/netpbm.h"

namespace {

using Image = zed::testing::NetpbmImage;  // three values a pixel: red, green, blue

int checkAmber(const Image& image) {
  const std::uint32_t amber = zed::phosphorColour(zed::Monitor::amber);
  const double greenShare = ((amber >> 8) & 0xFF) / 255.0;
  long lit = 0, wrong = 0;
  for (std::size_t i = 0; i < image.values.size(); i += 3) {
    const int r = image.values[i], g = image.values[i + 1], b = image.values[i + 2];
    if (r < 24) {
      wrong += g > 24 || b > 24;
      continue;
    }
    lit += r >= 200;
    wrong += b > 8 || std::abs(g - r * greenShare) > 8;
  }
  std::cout << "amber: " << lit << " lit pixels, " << wrong << " of another colour\n";
  return lit >= 1000 && wrong == 0 ? 0 : 1;
}

int checkScanLines(const Image& image) {
  long litRows = 0, dimmedRows = 0;
  for (int y = 0; y < image.height; ++y) {
    int brightest = 0;
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = &image.values[(static_cast<std::size_t>(y) * image.width + x) * 3];
      brightest = std::max({brightest, static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])});
    }
    if (brightest < 128) continue;
    ++litRows;
    dimmedRows += brightest <= 235;
  }
  std::cout << "scan lines: " << dimmedRows << " dimmed of " << litRows << " lit window rows\n";
  // A picture row is 4.8 window rows high here, and the title screen shows about three
  // gaps in ten lit rows; the plain picture dims under one in ten (edges of shapes,
  // blends of a lit and a dark picture row).
  return litRows > 0 && dimmedRows * 6 >= litRows ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[1]) != "amber" && std::string(argv[1]) != "scan-lines")) {
    std::cerr << "usage: look_check amber|scan-lines SCREENSHOT.ppm\n";
    return 2;
  }
  Image image;
  if (!zed::testing::readNetpbm(argv[2], 3, image)) {
    std::cerr << "cannot read the screenshot " << argv[2] << "\n";
    return 1;
  }
  return std::string(argv[1]) == "amber" ? checkAmber(image) : checkScanLines(image);
}
