#include "target_selection.h"
// placeholder, replaced by the real implementation
namespace zed {
void startGame(Program&) {}
void chooseNextPlace(Program&) {}
}  // namespace zed
