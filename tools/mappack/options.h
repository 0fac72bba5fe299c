#pragma once
// The command line of zedividud-mappack.
#include <string>
#include <vector>

#include "mappack/conversion.h"

namespace zed::mappack {

struct Options {
  ConversionRequest request;
  std::string outputPath;
  std::string reportPath;   // --report: every row left out, when given
  bool listFields = false;  // --list-fields: show the outline's layers and fields, write nothing
  bool help = false;
  LetterChanges nameChanges;  // letters of --name written as their nearest
};

// Throws InputError naming the bad option.
Options parseOptions(const std::vector<std::string>& arguments);

extern const char* const usageText;

}  // namespace zed::mappack
