#pragma once
// How large the window may be on the desktop it opens on.
#include "hosts/common/view/view_geometry.h"

namespace zed {

// The size of a window that shows the picture at this scale on the given display, never
// larger than the display's usable area (the desktop less its panels and docks). When
// the window has to be made smaller and tell is set, one line on stderr says so.
Size windowSizeOnDisplay(Size shown, int scale, int displayIndex, bool tell);

}  // namespace zed
