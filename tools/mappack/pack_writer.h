#pragma once
// The pack file's text (its format is described in docs/map-packs.md).
#include <string>
#include <vector>

#include "mappack/outline_simplify.h"
#include "mappack/place_selection.h"

namespace zed::mappack {

struct PackText {
  std::string name;
  std::vector<std::string> sources;
  std::vector<std::string> licences;
  std::vector<std::string> comments;  // how the pack was made, one line each
};

std::string packText(const PackText& text, const Outline& outline, const std::vector<PackPlace>& places);

}  // namespace zed::mappack
