#include "shell/startup.h"

#include <cmath>
#include <cstdint>

#include "game/program.h"
#include "machine/errors.h"

namespace zed {

namespace {

// While the video mode is chosen, a failing operation does not end the program: its
// code lands in modeError and the operation is skipped.
template <typename Step>
void trapped(Program& program, Step step) {
  try {
    step();
  } catch (const ScreenError& error) {
    program.modeError = static_cast<std::int16_t>(error.code);
  }
}

void trappedSetMode(Program& program, int mode) {
  trapped(program, [&] {
    const int code = program.screen.setMode(mode);
    if (code != 0) program.modeError = static_cast<std::int16_t>(code);
  });
}

// Neither graphics mode: tell the user to load the driver, give them time to read it,
// and end. A clock passing midnight makes the difference huge and ends the wait early
// rather than never.
[[noreturn]] void showDriverMessage(Program& program) {
  Screen& screen = program.screen;
  program.shown = Shown::driverMessage;
  trapped(program,
          [&] { screen.printLine("V\xA2\xA2rdat U dit programma start moet U eerst het programma ZOKHERC.COM"); });
  trapped(program, [&] { screen.printLine("draaien (aanpassing voor Hercules videosysteem)."); });
  trapped(program,
          [&] { screen.printLine("Het programma ZOKHERC.COM staat op de originele diskette bij dit programma."); });
  const float start = screen.clockSeconds();
  const auto over = [start](float now) { return std::fabs(now - start) > 10.0f; };
  while (!over(screen.clockSeconds())) {
    screen.quietUntilClock(over);  // until then, the loop only reads the clock
  }
  trapped(program, [&] { screen.setTextColours(7, 0); });
  trapped(program, [&] { screen.clearScreen(); });
  screen.terminate();
}

Point at(int x, int y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

// Both sprites are drawn and captured around one point of the loading window, whose
// size equals the game window's, so they come out at the game's pixel size.
constexpr int anchorX = 180, anchorY = 5360, half = 5;
constexpr double discRadius = 4.5;

void buildSprites(Program& program) {
  Screen& screen = program.screen;
  const Point lowLeft = at(anchorX - half, anchorY - half), highRight = at(anchorX + half, anchorY + half);
  const Point highLeft = at(anchorX - half, anchorY + half), lowRight = at(anchorX + half, anchorY - half);

  screen.drawLine(lowLeft, highRight);
  screen.drawLine(highLeft, lowRight);
  program.crossSprite = screen.captureSprite(lowLeft, highRight);
  screen.drawLine(lowLeft, highRight, 0);
  screen.drawLine(highLeft, lowRight, 0);

  screen.drawCircle(at(anchorX, anchorY), discRadius);
  screen.floodFill(at(anchorX, anchorY), -1, -1);
  program.discSprite = screen.captureSprite(lowLeft, highRight);
}

}  // namespace

void startUp(Program& program) {
  Screen& screen = program.screen;
  trappedSetMode(program, 0);
  trapped(program, [&] { screen.setTextColours(7, 0); });
  trapped(program, [&] { screen.clearScreen(); });
  program.modeError = 0;
  trappedSetMode(program, 2);
  if (program.modeError != 0) {
    program.modeError = 0;
    trappedSetMode(program, 3);
  }
  if (program.modeError != 0) showDriverMessage(program);

  screen.setWindow(loadingWindowLeft, loadingWindowTop, loadingWindowRight, loadingWindowBottom, false);
  screen.clearScreen();
  buildSprites(program);
  screen.clearScreen();
  screen.seedRandom(screen.clockSeconds());
}

}  // namespace zed
