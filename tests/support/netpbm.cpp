/*
 * Reads a binary netpbm header and its pixel bytes into an image, which may be left partly filled
 * when the result is false.
 */
#include "support/netpbm.h"

#include <fstream>

namespace zed::testing {

bool readNetpbm(const std::string& path, int channels, NetpbmImage& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  const char* wanted = channels == 3 ? "P6" : "P5";
  if (!in || magic != wanted || maxValue != 255 || image.width <= 0 || image.height <= 0) return false;
  // One whitespace byte ends the header; skipping more could eat pixel bytes that look like
  // blanks.
  in.get();
  image.values.resize(static_cast<std::size_t>(image.width) * image.height * channels);
  in.read(reinterpret_cast<char*>(image.values.data()), static_cast<std::streamsize>(image.values.size()));
  return static_cast<bool>(in);
}

}  // namespace zed::testing
