#pragma once
// Pieces the plain and the picture-tube renderings of the view share.
#include <array>
#include <cstdint>
#include <vector>

#include "view_render.h"

namespace zed {

inline constexpr int viewFull = 256;  // weights and coverage in 256ths

// The colour of every coverage 0..256 between dark and lit, packed for the host.
std::array<std::uint32_t, viewFull + 1> coverageColours(ShownColours colours, PixelOrder order);

// Each picture row filtered across the target's columns (coverage 0..256), computed
// once when first asked for.
class AcrossRows {
 public:
  AcrossRows(const Picture& picture, const ViewLayout& layout);
  const std::vector<std::uint16_t>& row(int y);

 private:
  const Picture& picture_;
  const ViewLayout& layout_;
  std::vector<std::vector<std::uint16_t>> rows_;
};

// The picture-tube look of output rows [first, last] (all inside the target).
void renderCrtRows(const Picture& picture, const std::array<std::uint32_t, viewFull + 1>& colours,
                   const ViewLayout& layout, int first, int last, ViewPixels& out);

}  // namespace zed
