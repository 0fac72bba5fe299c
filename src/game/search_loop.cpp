#include "search_loop.h"
// placeholder, replaced by the real implementation
namespace zed {
void playGame(Program&) {}
}  // namespace zed
