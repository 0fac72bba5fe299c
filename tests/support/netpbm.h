#pragma once
// Screenshots as the window tests save them: binary PGM (P5, one byte a pixel) or PPM
// (P6, red, green and blue bytes), 8-bit values.
#include <string>
#include <vector>

namespace zed::testing {

struct NetpbmImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> values;  // row by row; three a pixel in a PPM
};

// Reads a P5 (channels 1) or P6 (channels 3) file; false when the file is not that kind
// or is cut short.
bool readNetpbm(const std::string& path, int channels, NetpbmImage& image);

}  // namespace zed::testing
