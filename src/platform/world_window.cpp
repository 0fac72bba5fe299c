#include "world_window.h"
// placeholder, replaced by the real implementation
namespace zed {
WorldWindow makeWorldWindow(double, double, double, double, bool, int, int) { return {}; }
long mapX(const WorldWindow&, double) { return 0; }
long mapY(const WorldWindow&, double) { return 0; }
}  // namespace zed
