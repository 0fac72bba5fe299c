#include "level_menu.h"
// placeholder, replaced by the real implementation
namespace zed {
void chooseLevel(Program&) {}
}  // namespace zed
