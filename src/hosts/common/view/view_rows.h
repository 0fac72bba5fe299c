#pragma once
// Pieces the plain and the picture-tube renderings of the view share.
#include <array>
#include <cstdint>
#include <vector>

#include "hosts/common/view/view_render.h"

namespace zed {

inline constexpr int viewFull = 256;  // weights and coverage in 256ths

// The colour of a coverage 0..256 between dark and lit, packed for the host: each
// channel dark + (lit - dark) * coverage / 256, rounded half away from dark. Worked out
// per channel in whole numbers, so that a row of them is a loop the compiler can
// vectorise.
struct CoveragePaint {
  // Per packed byte position (0, 8, 16): the dark value, the distance to lit, and
  // whether lit lies below dark.
  std::array<int, 3> dark{};
  std::array<int, 3> distance{};
  std::array<bool, 3> downwards{};
  std::array<int, 3> shift{};
};
CoveragePaint coveragePaint(ShownColours colours, PixelOrder order);

// Paints `count` coverages into packed pixels.
void paintRow(const CoveragePaint& paint, const std::uint16_t* coverage, int count, std::uint32_t* to);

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
void renderCrtRows(const Picture& picture, const CoveragePaint& paint, const ViewLayout& layout, int first, int last,
                   ViewPixels& out);

}  // namespace zed
