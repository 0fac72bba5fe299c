#pragma once
// The program's spine: choosing the video mode, building the sprites, the loading
// screen and the main loop.

namespace zed {

class Screen;
struct Program;

// The loading window: plain variant, x 160..830, y 5040..5380 map units.
inline constexpr double loadingWindowLeft = 160, loadingWindowRight = 830;
inline constexpr double loadingWindowBottom = 5040, loadingWindowTop = 5380;

void startUp(Program& program);
void showLoadingScreen(Program& program);
[[noreturn]] void runMainLoop(Program& program);
[[noreturn]] void endProgram(Program& program);

// The program entry: startUp, showLoadingScreen, runMainLoop. Returns the exit
// status once the program has ended (choice "9", or after the driver message).
int runProgram(Program& program);

}  // namespace zed
