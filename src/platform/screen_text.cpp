#include "screen.h"
// placeholder, replaced by the real implementation
namespace zed {
void Screen::moveTextCursor(int, int) {}
void Screen::printText(std::string_view) {}
void Screen::printLine(std::string_view) {}
void Screen::printNumberField(std::string_view, int) {}
}  // namespace zed
