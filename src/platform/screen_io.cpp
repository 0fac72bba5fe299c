#include "screen.h"
// placeholder, replaced by the real implementation
namespace zed {
KeyCode Screen::pollKey() { host_.collectKeys(keys_); return keys_.pop().value_or(KeyCode{}); }
float Screen::clockSeconds() { return static_cast<float>(host_.timeOfDay()); }
void Screen::playTone(int, double) {}
float Screen::randomUnit() { return 0; }
void Screen::seedRandom(double) {}
void Screen::terminate() { throw ProgramEnd{0}; }
}  // namespace zed
