#include "pure.h"
// placeholder, replaced by the real implementation
namespace zed {
std::int16_t roundToInt(double) { return 0; }
double floorReal(double v) { return v; }
std::string numberText(int) { return {}; }
std::string rightText(std::string_view, int) { return {}; }
double parseNumber(std::string_view) { return 0; }
std::string blanks(int) { return {}; }
std::string charText(int) { return {}; }
}  // namespace zed
