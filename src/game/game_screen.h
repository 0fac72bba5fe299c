#pragma once
// The game screen: the outline in the game window, the status panel, the
// announcement box, and the drawing of a sprite centred on a map point.
#include <cstdint>
#include <string_view>

#include "mapdata/map_point.h"

namespace zed {

class Screen;
struct Program;
struct Sprite;

// The game window: plain variant, x 260..930, y 5050..5390 map units.
inline constexpr double gameWindowLeft = 260, gameWindowRight = 930;
inline constexpr double gameWindowBottom = 5050, gameWindowTop = 5390;

void drawGameScreen(Program& program, std::int16_t level);
void showTimeLeft(Screen& screen, std::int16_t secondsLeft);
void showScore(Screen& screen, std::int16_t score);
void announcePlace(Screen& screen, std::string_view name);
void clearPrompt(Screen& screen);
// XORs the sprite onto the square of 10 map units centred on the point; a second
// call at the same point erases it.
void toggleSprite(Screen& screen, const Sprite& sprite, MapPoint point);

}  // namespace zed
