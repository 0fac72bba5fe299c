#include "instructions.h"
// placeholder, replaced by the real implementation
namespace zed {
void showInstructions(Program&) {}
}  // namespace zed
