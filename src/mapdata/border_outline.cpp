#include "border_outline.h"
// placeholder, replaced by the real implementation
namespace zed {
bool isRingStart(int) { return false; }
std::int16_t degreeMinuteToMapUnits(std::int16_t v) { return v; }
void loadBorderOutline(Screen&, DataReader&, BorderOutline&) {}
void drawBorderOutline(Screen&, const BorderOutline&) {}
}  // namespace zed
