/*
 * Ties a Screen to its host; the drawing calls here leave the display unchanged.
 */
#include "screen.h"
// placeholder, replaced by the real implementation
namespace zed {
// SdlHost keeps the address of display_, so this Screen must stay in place while that host can
// still present.
Screen::Screen(Host& host) : host_(host) { host_.attach(display_); }
int Screen::setMode(int) { return 0; }
void Screen::setTextColours(int, int) {}
void Screen::clearScreen() {}
void Screen::setWindow(double, double, double, double, bool) {}
void Screen::drawLine(Point, Point, int) {}
void Screen::drawBox(Point, Point, int) {}
void Screen::fillBox(Point, Point, int) {}
void Screen::setPixel(Point) {}
void Screen::drawCircle(Point, double, int) {}
void Screen::floodFill(Point, int, int) {}
Sprite Screen::captureSprite(Point, Point) { return {}; }
void Screen::xorSprite(Point, const Sprite&) {}
}  // namespace zed
