#include "gazetteer.h"
// placeholder, replaced by the real implementation
namespace zed {
void loadGazetteer(Screen&, DataReader&, Gazetteer&, LevelTable&) {}
std::int16_t levelPlaceCount(const LevelTable&, int) { return 0; }
}  // namespace zed
