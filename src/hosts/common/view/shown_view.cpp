/*
 * Chooses between drawing the whole output anew and redrawing only the rows a changed picture
 * touches, then keeps the picture, colours and look as the base for the next comparison.
 */
#include "hosts/common/view/shown_view.h"

#include <algorithm>
#include <utility>

namespace zed {

RowSpan updateShownView(ShownView& view, Picture picture, ShownColours colours, Look look, Aspect aspect,
                        PixelOrder order, Size output, bool redrawAll) {
  const Size size{picture.width, picture.height};
  const bool sameColours = colours.lit == view.colours.lit && colours.dark == view.colours.dark;
  RowSpan rows;
  if (redrawAll || !sameColours || !(look == view.look) || !(view.layout.output == output) ||
      !(view.layout.picture == size)) {
    view.layout = layoutView(size, aspect, output);
    renderView(picture, colours, order, view.layout, view.pixels, look);
    // An output of height 0 gives {0, -1}, which counts as empty.
    rows = {0, output.height - 1};
  } else if (const RowSpan changed = changedRows(view.picture, picture); !changed.empty()) {
    rows = outputRowsToRedraw(view.layout, look, changed);
    renderViewRows(picture, colours, order, view.layout, rows, view.pixels, look);
  }
  // Moved only now, because the comparison and the drawing above still read `picture`.
  view.picture = std::move(picture);
  view.colours = colours;
  view.look = look;
  rows.first = std::max(rows.first, 0);
  rows.last = std::min(rows.last, output.height - 1);
  if (!(view.pixels.size == output)) return {};
  return rows;
}

}  // namespace zed
