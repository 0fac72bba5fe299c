// The picture-tube look: the beam's glow around lit pixels and the dark scan lines
// between the picture's rows.
//
// Every output pixel starts as in the plain picture, its coverage c (0 dark .. 1 lit):
// - Across, a share of each row's light is spread over a few pixels to either side
//   (a triangle about 1.3 picture pixels wide): a lit pixel gives what its dark
//   neighbours gain, so a row keeps its light.
// - Up and down, the rows next to a lit row glow a little near their edge, the more
//   the closer; this only lights dark pixels (c + (1 - c) * halo), never dims lit ones.
// - Where a picture row spans at least two output rows, the last output row of each
//   picture row is dimmed (or the two sharing that place): the scan line. Its depth grows with the row
//   height so that a fully lit row loses only scanLineLoss of its light (the gap is one
//   output row of every picture row), and is capped for very tall rows.
// All of it works on coverage, so the result takes the monitor's colours through the
// same table as the plain picture.
#include <algorithm>
#include <cmath>

#include "hosts/common/view/view_rows.h"

namespace zed {

namespace {

constexpr double glowShare = 0.3;       // of a row's light spread to the sides
constexpr double haloStrength = 0.25;   // at the very edge of the neighbouring row
constexpr double haloReach = 0.3;       // into the neighbouring row, in picture rows
constexpr double scanLineLoss = 0.035;  // of a fully lit row's light
constexpr double scanLineDeepest = 0.6;
constexpr double tallRows = 2;  // output rows per picture row from which lines and halo show

int fixed(double value) { return static_cast<int>(std::lround(value * viewFull)); }

// A row filtered across, blurred with a triangle of two boxes of 2 * radius + 1
// pixels (the ends repeat the edge pixels).
void blurAcross(const std::vector<std::uint16_t>& line, int radius, std::vector<std::uint16_t>& blurred,
                std::vector<std::uint32_t>& sums) {
  const int width = static_cast<int>(line.size());
  const int span = 2 * radius + 1;
  const std::uint32_t reciprocal = (65536u + static_cast<std::uint32_t>(span) / 2) / static_cast<std::uint32_t>(span);
  blurred = line;
  for (int pass = 0; pass < 2; ++pass) {
    // Running sums over the row extended by `radius` edge pixels at either end.
    sums.resize(static_cast<std::size_t>(width + 2 * radius + 1));
    std::uint32_t sum = 0;
    std::size_t i = 0;
    sums[i++] = 0;
    for (int k = 0; k < radius; ++k) sums[i++] = sum += blurred.front();
    for (std::uint16_t value : blurred) sums[i++] = sum += value;
    for (int k = 0; k < radius; ++k) sums[i++] = sum += blurred.back();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t box = sums[static_cast<std::size_t>(x + span)] - sums[static_cast<std::size_t>(x)];
      blurred[static_cast<std::size_t>(x)] =
          static_cast<std::uint16_t>(std::min<std::uint32_t>((box * reciprocal + 32768u) >> 16, viewFull));
    }
  }
}

// A picture row across the target: the plain coverage with its glow, and the blurred
// light its neighbours' halo is made of.
struct GlowRow {
  std::vector<std::uint16_t> glowing;
  std::vector<std::uint16_t> blurred;
};

// What an output row is made of.
struct RowKey {
  int first = -1, second = -1, weight = 0, fromAbove = 0, fromBelow = 0, keep = 0, haloRow = -1;
  bool operator==(const RowKey&) const = default;
};

}  // namespace

void renderCrtRows(const Picture& picture, const CoveragePaint& paint, const ViewLayout& layout, int first, int last,
                   ViewPixels& out) {
  if (first > last) return;
  const int width = layout.target.width;
  const int height = picture.height;
  const double rowsPerRow = static_cast<double>(layout.target.height) / height;
  const double columnsPerPixel = static_cast<double>(width) / picture.width;
  const int radius = std::max(1, static_cast<int>(std::lround(columnsPerPixel / 2)));
  const int share = fixed(glowShare);

  AcrossRows across(picture, layout);
  std::vector<GlowRow> rows(static_cast<std::size_t>(height));
  std::vector<std::uint32_t> sums;
  auto glowRow = [&](int y) -> const GlowRow& {
    GlowRow& row = rows[static_cast<std::size_t>(y)];
    if (!row.glowing.empty()) return row;
    const std::vector<std::uint16_t>& line = across.row(y);
    blurAcross(line, radius, row.blurred, sums);
    row.glowing.resize(line.size());
    for (std::size_t x = 0; x < line.size(); ++x) {
      const int c = line[x], b = row.blurred[x];
      row.glowing[x] = static_cast<std::uint16_t>(c + ((b - c) * share) / viewFull);
    }
    return row;
  };

  // Lower rows are mostly blends of two picture rows already.
  const bool tall = rowsPerRow >= tallRows;
  std::vector<std::uint16_t> shades(static_cast<std::size_t>(width));
  RowKey previous;
  const double depth = std::min(scanLineDeepest, scanLineLoss * rowsPerRow);
  for (int y = first; y <= last; ++y) {
    const int ty = y - layout.target.y;
    const ViewTap& tap = layout.rows[static_cast<std::size_t>(ty)];
    // Where the output row's centre lies in the picture, in picture rows.
    const double at = (ty + 0.5) / rowsPerRow;
    const int row = std::clamp(static_cast<int>(std::floor(at)), 0, height - 1);
    const double within = at - row;
    auto halo = [](double distance) {
      return distance < haloReach ? fixed(haloStrength * (1 - distance / haloReach) * (1 - distance / haloReach)) : 0;
    };
    const int fromAbove = tall && row > 0 ? halo(within) : 0;
    const int fromBelow = tall && row + 1 < height ? halo(1 - within) : 0;
    int keep = viewFull;
    if (tall) {
      // The gap is the last output row's worth of each picture row, so that at a whole
      // number of output rows per picture row it falls on one output row.
      const double gapAt = at + 0.5 / rowsPerRow;
      const int boundary = static_cast<int>(std::lround(gapAt));
      if (boundary > 0 && boundary < height) {
        const double overlap = std::max(0.0, 1 - rowsPerRow * std::abs(gapAt - boundary));
        keep = fixed(1 - depth * overlap);
      }
    }

    std::uint32_t* to = out.words.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.output.width) +
                        static_cast<std::size_t>(layout.target.x);
    // Output rows alike (one picture row, no halo, the same dimming) are alike in pixels.
    const RowKey key{
        tap.first, tap.second, tap.weight, fromAbove, fromBelow, keep, fromAbove == 0 && fromBelow == 0 ? -1 : row};
    if (y > first && key == previous) {
      std::copy(to - layout.output.width, to - layout.output.width + width, to);
      continue;
    }
    previous = key;
    const std::uint16_t* a = glowRow(tap.first).glowing.data();
    const std::uint16_t* b = glowRow(tap.second).glowing.data();
    const std::uint16_t* above = glowRow(fromAbove > 0 ? row - 1 : row).blurred.data();
    const std::uint16_t* below = glowRow(fromBelow > 0 ? row + 1 : row).blurred.data();
    const int weight = tap.weight;
    // First the coverage of every pixel (a loop the compiler can vectorise), then the
    // colours. Every step keeps it within 0..256: the blend, the halo (at most twice
    // haloStrength of full) and the dimming.
    std::uint16_t* shade = shades.data();
    if (fromAbove == 0 && fromBelow == 0) {
      for (int x = 0; x < width; ++x) {
        const int c = a[x] + (((b[x] - a[x]) * weight) >> 8);
        shade[x] = static_cast<std::uint16_t>((c * keep) >> 8);
      }
    } else {
      for (int x = 0; x < width; ++x) {
        int c = a[x] + (((b[x] - a[x]) * weight) >> 8);
        const int light = (above[x] * fromAbove + below[x] * fromBelow) >> 8;
        c += ((viewFull - c) * light) >> 8;
        shade[x] = static_cast<std::uint16_t>((c * keep) >> 8);
      }
    }
    paintRow(paint, shade, width, to);
  }
}

}  // namespace zed
