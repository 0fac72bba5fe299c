/*
 * Scales a picture of lit and dark pixels to the output with a linear filter over a whole-number
 * enlargement, calculating in 256ths of coverage and turning these into colours last. layoutView()
 * prepares the taps; renderView() fills the output with black and leaves the target's rows to
 * renderViewRows(), which filters across, then down. For a partial redraw, changedRows() finds the
 * picture rows that differ, outputRowsToRedraw() turns them into output rows, and renderViewRows()
 * repaints those in a buffer that already has the output's size.
 */
#include "view_render.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "look.h"
#include "view_rows.h"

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
    // Pixel centres map to centres: for size 2, factor 2 and count 5, output pixel 2 falls at 2.5
    // * 4 / 5 - 0.5 = 1.5. That is halfway between enlarged pixels 1 and 2, which come from
    // picture pixels 0 and 1, so the weight is 128.
    double at = (i + 0.5) * enlarged / count - 0.5;
    at = std::clamp(at, 0.0, static_cast<double>(enlarged - 1));
    const int below = static_cast<int>(std::floor(at));
    const int above = std::min(below + 1, enlarged - 1);
    ViewTap& tap = out[static_cast<std::size_t>(i)];
    tap.first = below / factor;
    tap.second = above / factor;
    tap.weight = tap.first == tap.second ? 0 : static_cast<int>(std::lround((at - below) * full));
    // A tap that rests on one picture pixel always ends up with weight 0 and both indices equal.
    // The renderer can then skip the second row, and outputRowsShowing() does not count a row that
    // contributes nothing.
    if (tap.weight == 0) tap.second = tap.first;
    if (tap.weight == full) tap.first = tap.second, tap.weight = 0;
  }
  return out;
}

// The top byte is 255 in either order; outside xrgb, red and blue change places, so 0x112233
// becomes 0xFF332211.
std::uint32_t pack(std::uint32_t rgb, PixelOrder order) {
  if (order == PixelOrder::xrgb) return 0xFF000000u | rgb;
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return 0xFF000000u | (b << 16) | (g << 8) | r;
}

// The taps index the picture without bounds checks, so its size must be the one the layout was
// made for, with one entry in lit per pixel.
bool valid(const Picture& picture, const ViewLayout& layout) {
  return picture.width == layout.picture.width && picture.height == layout.picture.height &&
         picture.lit.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

}  // namespace

std::array<std::uint32_t, viewFull + 1> coverageColours(ShownColours colours, PixelOrder order) {
  std::array<std::uint32_t, viewFull + 1> table{};
  for (int k = 0; k <= viewFull; ++k) {
    std::uint32_t rgb = 0;
    for (int shift : {16, 8, 0}) {
      const int dark = static_cast<int>((colours.dark >> shift) & 0xFF);
      const int lit = static_cast<int>((colours.lit >> shift) & 0xFF);
      // Half the divisor, signed like the difference, makes the truncating division round to
      // nearest both ways: dark 200, lit 100 and k = 2 give (-200 - 128) / 256 = -1, so 199.
      const int value = dark + ((lit - dark) * k + (lit >= dark ? viewFull / 2 : -viewFull / 2)) / viewFull;
      rgb |= static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << shift;
    }
    table[static_cast<std::size_t>(k)] = pack(rgb, order);
  }
  return table;
}

// Keeps references to both arguments, which must outlive this object.
AcrossRows::AcrossRows(const Picture& picture, const ViewLayout& layout)
    : picture_(picture), layout_(layout), rows_(static_cast<std::size_t>(picture.height)) {}

// An empty line marks a row not yet computed. rows_ never changes its length, so a reference
// returned earlier survives the computing of another row; renderViewRows() holds two at once.
const std::vector<std::uint16_t>& AcrossRows::row(int y) {
  std::vector<std::uint16_t>& line = rows_[static_cast<std::size_t>(y)];
  if (!line.empty()) return line;
  const int width = layout_.target.width;
  line.resize(static_cast<std::size_t>(width));
  const std::uint8_t* lit = picture_.lit.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width);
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
  // An empty picture gets no taps; going on would divide by its zero width or height below.
  if (picture.width <= 0 || picture.height <= 0) return layout;
  layout.target = fitRect(shownSize(picture, aspect), output);
  const Size target{layout.target.width, layout.target.height};
  const Size enlarged = integerEnlargement(picture, target);
  layout.columns = taps(target.width, picture.width, enlarged.width / picture.width);
  layout.rows = taps(target.height, picture.height, enlarged.height / picture.height);
  return layout;
}

// The span runs from the first match to the last; it stays {0, -1}, which is empty, when no output
// row draws on the range.
RowSpan outputRowsShowing(const ViewLayout& layout, int from, int to) {
  RowSpan span{0, -1};
  for (std::size_t y = 0; y < layout.rows.size(); ++y) {
    const ViewTap& tap = layout.rows[y];
    const bool shows = (tap.first >= from && tap.first <= to) || (tap.weight > 0 && tap.second >= from && tap.second <= to);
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
  // The widened range may pass the picture's edges; no tap names a row out there, so nothing is
  // added.
  return outputRowsShowing(layout, pictureRows.first - reach, pictureRows.last + reach);
}

void renderView(const Picture& picture, ShownColours colours, PixelOrder order, const ViewLayout& layout,
                ViewPixels& out, Look look) {
  out.size = layout.output;
  out.words.assign(static_cast<std::size_t>(std::max(0, layout.output.width)) *
                       static_cast<std::size_t>(std::max(0, layout.output.height)),
                   pack(0, order));
  renderViewRows(picture, colours, order, layout, {layout.target.y, layout.target.y + layout.target.height - 1}, out,
                 look);
}

void renderViewRows(const Picture& picture, ShownColours colours, PixelOrder order, const ViewLayout& layout,
                    RowSpan rows, ViewPixels& out, Look look) {
  // Leaves out untouched when the picture or the buffer does not fit the layout, since the loops
  // below write by computed offsets.
  if (!valid(picture, layout) || layout.target.width <= 0 || !(out.size == layout.output) ||
      out.words.size() != static_cast<std::size_t>(layout.output.width) * static_cast<std::size_t>(layout.output.height))
    return;
  const auto table = coverageColours(onMonitor(colours, look.monitor), order);
  const int first = std::max(rows.first, layout.target.y);
  const int last = std::min(rows.last, layout.target.y + layout.target.height - 1);
  if (look.crt) {
    renderCrtRows(picture, table, layout, first, last, out);
    return;
  }
  const int width = layout.target.width;
  // Each picture row filtered across, computed once for all the output rows it feeds.
  AcrossRows across(picture, layout);
  for (int y = first; y <= last; ++y) {
    const ViewTap& tap = layout.rows[static_cast<std::size_t>(y - layout.target.y)];
    std::uint32_t* to = out.words.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.output.width) +
                        static_cast<std::size_t>(layout.target.x);
    const std::vector<std::uint16_t>& upper = across.row(tap.first);
    if (tap.weight == 0) {
      for (int x = 0; x < width; ++x) to[x] = table[upper[static_cast<std::size_t>(x)]];
      continue;
    }
    const std::vector<std::uint16_t>& lower = across.row(tap.second);
    for (int x = 0; x < width; ++x) {
      const int a = upper[static_cast<std::size_t>(x)], b = lower[static_cast<std::size_t>(x)];
      // The blend stays between a and b, so the index cannot leave 0..256: a = 256, b = 0 and
      // weight 64 give 192.
      to[x] = table[static_cast<std::size_t>(a + ((b - a) * tap.weight) / full)];
    }
  }
}

// Pictures of different size count as changed in every row of the new one. Otherwise one span
// covers the first to the last differing row, including equal rows between them, and identical
// pictures give an empty span.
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
    span.last = y;
  }
  return span;
}

}  // namespace zed
