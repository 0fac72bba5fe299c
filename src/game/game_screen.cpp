#include "game_screen.h"
// placeholder, replaced by the real implementation
namespace zed {
void drawGameScreen(Program&, std::int16_t) {}
void showTimeLeft(Screen&, std::int16_t) {}
void showScore(Screen&, std::int16_t) {}
void announcePlace(Screen&, std::string_view) {}
void clearPrompt(Screen&) {}
void toggleSprite(Screen&, const Sprite&, MapPoint) {}
}  // namespace zed
