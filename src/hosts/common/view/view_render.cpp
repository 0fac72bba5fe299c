/*
 * Turns a picture of lit and dark cells into packed output pixels. layoutView works out where the
 * picture goes and which one or two picture columns or rows each target column or row blends.
 * Drawing filters picture rows across into coverages of 0 to 256, blends them downwards and turns
 * coverage into colour last. renderView sizes the buffer, paints the border and hands the target
 * to renderViewRows, which can later redraw a few rows in that same buffer; changedRows and
 * outputRowsToRedraw tell which.
 */
#include "hosts/common/view/view_render.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hosts/common/view/look.h"
#include "hosts/common/view/view_rows.h"

namespace zed {

namespace {

constexpr int full = viewFull;

// The taps of `count` output pixels that sample `size` picture pixels enlarged
// `factor` times: the linear filter's two neighbours in the enlargement, and the
// picture pixels they come from.
std::vector<ViewTap> taps(int count, int size, int factor) {
  std::vector<ViewTap> out(static_cast<std::size_t>(std::max(count, 0)));
  const int enlarged = size * factor;
  for (int i = 0; i < count; ++i) {
    // Maps the centre of output pixel i to a position between enlarged pixel centres. Two picture
    // pixels enlarged twice and shown on three give 0.17, 1.5 and 2.83: the outer two fall inside
    // one picture pixel each, the middle one blends both with weight 128.
    double at = (i + 0.5) * enlarged / count - 0.5;
    at = std::clamp(at, 0.0, static_cast<double>(enlarged - 1));
    const int below = static_cast<int>(std::floor(at));
    const int above = std::min(below + 1, enlarged - 1);
    ViewTap& tap = out[static_cast<std::size_t>(i)];
    tap.first = below / factor;
    tap.second = above / factor;
    // Two neighbours inside the same picture pixel need no blend. Together with the next two lines
    // this leaves one form for an unblended tap, second equal to first and weight 0, so that equal
    // taps compare equal and a weight stays below 256.
    tap.weight = tap.first == tap.second ? 0 : static_cast<int>(std::lround((at - below) * full));
    if (tap.weight == 0) tap.second = tap.first;
    if (tap.weight == full) tap.first = tap.second, tap.weight = 0;
  }
  return out;
}

// The top byte is set to 0xFF in both orders; rgbaBytes swaps red and blue, so 0x112233 becomes
// 0xFF332211.
std::uint32_t pack(std::uint32_t rgb, PixelOrder order) {
  if (order == PixelOrder::xrgb) return 0xFF000000u | rgb;
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return 0xFF000000u | (b << 16) | (g << 8) | r;
}

// The taps index straight into `lit`, so the picture must have the size the layout was made for
// and one cell for every pixel.
bool valid(const Picture& picture, const ViewLayout& layout) {
  return picture.width == layout.picture.width && picture.height == layout.picture.height &&
         picture.lit.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

}  // namespace

CoveragePaint coveragePaint(ShownColours colours, PixelOrder order) {
  CoveragePaint paint;
  // Where each of red, green and blue lands in the packed word.
  const std::array<int, 3> packedAt =
      order == PixelOrder::xrgb ? std::array<int, 3>{16, 8, 0} : std::array<int, 3>{0, 8, 16};
  const std::array<int, 3> shownAt = {16, 8, 0};
  // The distance is kept without its sign, which goes into `downwards`, so that paintRow can
  // multiply unsigned 16-bit values. Dark 0xFF and lit 0x00 give distance 255, downwards.
  for (int c = 0; c < 3; ++c) {
    const int dark = static_cast<int>((colours.dark >> shownAt[c]) & 0xFF);
    const int lit = static_cast<int>((colours.lit >> shownAt[c]) & 0xFF);
    paint.dark[c] = dark;
    paint.distance[c] = std::abs(lit - dark);
    paint.downwards[c] = lit < dark;
    paint.shift[c] = packedAt[c];
  }
  return paint;
}

void paintRow(const CoveragePaint& paint, const std::uint16_t* coverage, int count, std::uint32_t* to) {
  // (distance * coverage + 128) stays below 2^16 (255 * 256 + 128), so the channels are
  // worked out in 16 bits, eight pixels to an instruction.
  std::array<std::uint16_t, 3> distance{}, dark{};
  std::array<std::uint32_t, 3> sign{};
  for (int c = 0; c < 3; ++c) {
    distance[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(paint.distance[c]);
    dark[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(paint.dark[c]);
    sign[static_cast<std::size_t>(c)] = paint.downwards[c] ? 1u : 0u;
  }
  const int s0 = paint.shift[0], s1 = paint.shift[1], s2 = paint.shift[2];
  for (int x = 0; x < count; ++x) {
    const std::uint16_t k = coverage[x];
    std::uint32_t word = 0xFF000000u;
    // Distance 255 gives (255 * 128 + 128) >> 8 = 128 at half coverage and 255 at 256, exactly the
    // lit value. A coverage of 257 would already wrap round in 16 bits.
    const std::uint16_t step0 =
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(distance[0] * k + full / 2) >> 8);
    const std::uint16_t step1 =
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(distance[1] * k + full / 2) >> 8);
    const std::uint16_t step2 =
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(distance[2] * k + full / 2) >> 8);
    word |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(sign[0] ? dark[0] - step0 : dark[0] + step0)) << s0;
    word |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(sign[1] ? dark[1] - step1 : dark[1] + step1)) << s1;
    word |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(sign[2] ? dark[2] - step2 : dark[2] + step2)) << s2;
    to[x] = word;
  }
}

// Keeps references to both arguments, which must outlive this object.
AcrossRows::AcrossRows(const Picture& picture, const ViewLayout& layout)
    : picture_(picture), layout_(layout), rows_(static_cast<std::size_t>(picture.height)) {}

// An empty line means not yet filtered. The outer vector never changes size, so a returned
// reference stays valid while other rows are filled; renderViewRows holds one row while it asks
// for the next.
const std::vector<std::uint16_t>& AcrossRows::row(int y) {
  std::vector<std::uint16_t>& line = rows_[static_cast<std::size_t>(y)];
  if (!line.empty()) return line;
  const int width = layout_.target.width;
  line.resize(static_cast<std::size_t>(width));
  const std::uint8_t* lit =
      picture_.lit.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width);
  for (int x = 0; x < width; ++x) {
    const ViewTap& tap = layout_.columns[static_cast<std::size_t>(x)];
    const int a = lit[tap.first] != 0 ? full : 0, b = lit[tap.second] != 0 ? full : 0;
    line[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(a + ((b - a) * tap.weight) / full);
  }
  return line;
}

ViewLayout layoutView(Size picture, Aspect aspect, Size output) {
  ViewLayout layout;
  layout.picture = picture;
  layout.output = output;
  // Leaves the target and the taps empty, and keeps the divisions by the picture's size below from
  // dividing by zero.
  if (picture.width <= 0 || picture.height <= 0) return layout;
  layout.target = fitRect(shownSize(picture, aspect), output);
  const Size target{layout.target.width, layout.target.height};
  // The two directions get their own factors: 640x200 shown 4:3 on a 1440x1080 target is enlarged
  // 3 times across and 6 times down.
  const Size enlarged = integerEnlargement(picture, target);
  layout.columns = taps(target.width, picture.width, enlarged.width / picture.width);
  layout.rows = taps(target.height, picture.height, enlarged.height / picture.height);
  return layout;
}

// Tap positions never decrease down the target, so the rows found are contiguous and the first and
// last hit describe them.
RowSpan outputRowsShowing(const ViewLayout& layout, int from, int to) {
  RowSpan span{0, -1};
  for (std::size_t y = 0; y < layout.rows.size(); ++y) {
    const ViewTap& tap = layout.rows[y];
    const bool shows =
        (tap.first >= from && tap.first <= to) || (tap.weight > 0 && tap.second >= from && tap.second <= to);
    if (!shows) continue;
    const int row = layout.target.y + static_cast<int>(y);
    if (span.empty()) span.first = row;
    span.last = row;
  }
  return span;
}

RowSpan outputRowsToRedraw(const ViewLayout& layout, Look look, RowSpan pictureRows) {
  if (pictureRows.empty()) return pictureRows;
  // The tube's glow reaches into the rows next to a lit one.
  const int reach = look.crt ? 1 : 0;
  // With the glow, a change in picture row 10 redraws what shows rows 9 to 11. Going past the
  // picture's edge is harmless, as no tap refers to such a row.
  return outputRowsShowing(layout, pictureRows.first - reach, pictureRows.last + reach);
}

void renderView(const Picture& picture, ShownColours colours, PixelOrder order, const ViewLayout& layout,
                ViewPixels& out, Look look) {
  // Set before drawing, because renderViewRows refuses a buffer whose size differs from the
  // layout's output.
  out.size = layout.output;
  const auto width = static_cast<std::size_t>(std::max(0, layout.output.width));
  const auto height = static_cast<std::size_t>(std::max(0, layout.output.height));
  out.words.resize(width * height);
  // Black around the target; the target itself is drawn whole below.
  const std::uint32_t black = pack(0, order);
  const Rect& t = layout.target;
  const bool drawn = valid(picture, layout) && t.width > 0 && t.height > 0;
  for (std::size_t y = 0; y < height; ++y) {
    std::uint32_t* row = out.words.data() + y * width;
    const auto iy = static_cast<int>(y);
    // When the picture cannot be drawn, the whole output turns black.
    if (!drawn || iy < t.y || iy >= t.y + t.height) {
      std::fill(row, row + width, black);
      continue;
    }
    std::fill(row, row + std::clamp(t.x, 0, static_cast<int>(width)), black);
    std::fill(row + std::clamp(t.x + t.width, 0, static_cast<int>(width)), row + width, black);
  }
  renderViewRows(picture, colours, order, layout, {layout.target.y, layout.target.y + layout.target.height - 1}, out,
                 look);
}

void renderViewRows(const Picture& picture, ShownColours colours, PixelOrder order, const ViewLayout& layout,
                    RowSpan rows, ViewPixels& out, Look look) {
  // Needs the buffer renderView has sized for this same layout; otherwise the pixels are left
  // untouched.
  if (!valid(picture, layout) || layout.target.width <= 0 || !(out.size == layout.output) ||
      out.words.size() !=
          static_cast<std::size_t>(layout.output.width) * static_cast<std::size_t>(layout.output.height))
    return;
  const CoveragePaint paint = coveragePaint(onMonitor(colours, look.monitor), order);
  // Limiting the rows to the target keeps the tap index below in range; an empty span stays empty
  // and draws nothing.
  const int first = std::max(rows.first, layout.target.y);
  const int last = std::min(rows.last, layout.target.y + layout.target.height - 1);
  if (look.crt) {
    renderCrtRows(picture, paint, layout, first, last, out);
    return;
  }
  const int width = layout.target.width;
  const auto stride = static_cast<std::size_t>(layout.output.width);
  // Each picture row filtered across, computed once for all the output rows it feeds.
  AcrossRows across(picture, layout);
  std::vector<std::uint16_t> blend(static_cast<std::size_t>(width));
  for (int y = first; y <= last; ++y) {
    const ViewTap& tap = layout.rows[static_cast<std::size_t>(y - layout.target.y)];
    std::uint32_t* to =
        out.words.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(layout.target.x);
    // An output row made of the same picture rows as the one above it is the same.
    if (y > first) {
      // Not done for `first`, since the row above it was not drawn in this call and may lie
      // outside the target.
      const ViewTap& above = layout.rows[static_cast<std::size_t>(y - 1 - layout.target.y)];
      if (above.first == tap.first && above.second == tap.second && above.weight == tap.weight) {
        std::copy(to - stride, to - stride + width, to);
        continue;
      }
    }
    const std::vector<std::uint16_t>& upper = across.row(tap.first);
    // No second row to mix in, so the filtered row is painted without a blending pass.
    if (tap.weight == 0) {
      paintRow(paint, upper.data(), width, to);
      continue;
    }
    const std::vector<std::uint16_t>& lower = across.row(tap.second);
    for (int x = 0; x < width; ++x) {
      const int a = upper[static_cast<std::size_t>(x)], b = lower[static_cast<std::size_t>(x)];
      blend[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(a + ((b - a) * tap.weight) / full);
    }
    paintRow(paint, blend.data(), width, to);
  }
}

RowSpan changedRows(const Picture& before, const Picture& after) {
  if (before.width != after.width || before.height != after.height || before.lit.size() != after.lit.size())
    return {0, after.height - 1};
  RowSpan span{0, -1};
  const auto width = static_cast<std::size_t>(std::max(after.width, 0));
  for (int y = 0; y < after.height; ++y) {
    const auto offset = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width);
    if (std::equal(after.lit.begin() + offset, after.lit.begin() + offset + static_cast<std::ptrdiff_t>(width),
                   before.lit.begin() + offset))
      continue;
    if (span.empty()) span.first = y;
    // Equal rows in between are included: differences in rows 3 and 9 alone give {3, 9}.
    span.last = y;
  }
  return span;
}

}  // namespace zed
