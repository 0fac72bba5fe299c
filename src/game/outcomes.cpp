#include "outcomes.h"
// placeholder, replaced by the real implementation
namespace zed {
BlinkEnd blinkTarget(Program&, BlinkTones, double, double) { return BlinkEnd::done; }
BlinkEnd runHelp(Program&) { return BlinkEnd::done; }
BlinkEnd runFound(Program&) { return BlinkEnd::done; }
void showTimeUp(Program&) {}
void timedWait(Program&, double) {}
}  // namespace zed
