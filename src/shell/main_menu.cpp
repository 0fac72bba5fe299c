#include "main_menu.h"
// placeholder, replaced by the real implementation
namespace zed {
void showMainMenu(Program&) {}
}  // namespace zed
