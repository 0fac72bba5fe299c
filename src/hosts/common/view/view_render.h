#pragma once
// The picture as a host shows it: fitted into the output at the proportions it is shown
// at, centred with black around, and scaled sharply: enlarged by whole numbers with
// nearest-neighbour (every picture pixel a clean block), then brought down to the target
// size with a linear filter, so that no row or column is drawn thicker than another.
// The look of the monitor (its phosphor, and the picture tube's scan lines and glow) is
// applied here too. One implementation for every host; the host only copies the pixels
// out.
#include <cstdint>
#include <vector>

#include "hosts/common/view/look.h"
#include "hosts/common/view/palette.h"
#include "hosts/common/view/view_geometry.h"
#include "machine/picture.h"

namespace zed {

// How the host lays out a pixel in a 32-bit word.
enum class PixelOrder {
  xrgb,       // 0xAARRGGBB: SDL's usual window surfaces
  rgbaBytes,  // bytes R, G, B, A in memory (0xAABBGGRR on a little-endian machine): canvas ImageData
};

// One output column or row: a blend of two picture columns or rows.
struct ViewTap {
  int first = 0;
  int second = 0;
  int weight = 0;  // of `second`, in 256ths
};

// Where the picture goes in an output of a given size, and how each output pixel of the
// target rectangle samples it.
struct ViewLayout {
  Size picture;
  Size output;
  Rect target;                   // where the picture is shown; black around it
  std::vector<ViewTap> columns;  // one per column of the target
  std::vector<ViewTap> rows;     // one per row of the target
};

ViewLayout layoutView(Size picture, Aspect aspect, Size output);

// The output pixels: output.width * output.height words, row by row.
struct ViewPixels {
  Size size;
  std::vector<std::uint32_t> words;
};

// Draws the whole output: the picture in the display's colours (shownColours) on the
// look's monitor; the default look is the plain picture.
void renderView(const Picture& picture, ShownColours colours, PixelOrder order, const ViewLayout& layout,
                ViewPixels& out, Look look = {});

// Output rows [first, last] that show anything of picture rows [from, to]; empty
// (first > last) when none does.
struct RowSpan {
  int first = 0;
  int last = -1;
  bool empty() const { return first > last; }
};
RowSpan outputRowsShowing(const ViewLayout& layout, int from, int to);

// Draws only these output rows (of the target; the border stays as it is).
void renderViewRows(const Picture& picture, ShownColours colours, PixelOrder order, const ViewLayout& layout,
                    RowSpan rows, ViewPixels& out, Look look = {});

// The output rows to draw again when picture rows change: those showing them, and with
// the picture tube's look also those their glow reaches.
RowSpan outputRowsToRedraw(const ViewLayout& layout, Look look, RowSpan pictureRows);

// The picture rows [first, last] in which two pictures of the same size differ; empty
// when they are equal, everything when their sizes differ.
RowSpan changedRows(const Picture& before, const Picture& after);

}  // namespace zed
