#pragma once
// The command line of zedividud-mappack.
#include <string>
#include <vector>

#include "mappack/conversion.h"

namespace zed::mappack {

struct Options {
  ConversionRequest request;
  std::string outputPath;
  bool help = false;
};

// Throws InputError naming the bad option.
Options parseOptions(const std::vector<std::string>& arguments);

extern const char* const usageText;

}  // namespace zed::mappack
