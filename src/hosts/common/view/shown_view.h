#pragma once
// What a host shows: the picture it last drew and the output pixels drawn from it, so
// that a change redraws only the output rows it touches. Shared by the window and the
// page; the host only copies the rows out.
#include "hosts/common/view/look.h"
#include "hosts/common/view/view_render.h"
#include "machine/picture.h"

namespace zed {

struct ShownView {
  Picture picture;
  ShownColours colours{};
  Look look;
  ViewLayout layout;
  ViewPixels pixels;
};

// Brings the view up to `picture` at the output size: everything anew when asked
// (the output lost its pixels), or when the size, the colours or the look changed;
// else only the rows that show changed picture rows. Returns the output rows to copy
// out, within the output; empty when nothing changed.
RowSpan updateShownView(ShownView& view, Picture picture, ShownColours colours, Look look, Aspect aspect,
                        PixelOrder order, Size output, bool redrawAll);

}  // namespace zed
