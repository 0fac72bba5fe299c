#include "game/search_loop.h"

#include <cmath>
#include <cstdlib>

#include "game/assisted_play.h"
#include "game/game_screen.h"
#include "game/outcomes.h"
#include "game/program.h"
#include "game/target_selection.h"

namespace zed {

namespace {

// The states of a game. Draw, Poll, Clock and Move belong to the search loop itself;
// Announce, Help and Found hand over to the sequences that name, show and reward a
// place. Finished means playGame returns.
enum class SearchState { announce, draw, poll, clock, move, help, found, finished };

// The same arrow read again within this time moves the cross a fast step.
constexpr float fastStepWindow = 0.23f;
constexpr std::int16_t slowStep = 1;
constexpr std::int16_t fastStep = 5;

// The cursor stays strictly inside these bounds; a step that would reach one is dropped.
constexpr int cursorAboveX = 330, cursorBelowX = 740;
constexpr int cursorAboveY = 5070, cursorBelowY = 5370;

// A place counts as found with the cross this close on both axes.
constexpr int findDistance = 8;

// A game second passes once more than this has gone by since the last tick.
constexpr float tickInterval = 1.0f;

bool isArrow(const KeyCode& key) { return key == keyUp || key == keyDown || key == keyLeft || key == keyRight; }

// Sets the steps for an arrow key: its own axis by `size` in its direction, the other 0.
void setSteps(GameState& game, const KeyCode& arrow, std::int16_t size) {
  game.stepX = 0;
  game.stepY = 0;
  if (arrow == keyUp) game.stepY = size;
  if (arrow == keyDown) game.stepY = static_cast<std::int16_t>(-size);
  if (arrow == keyLeft) game.stepX = static_cast<std::int16_t>(-size);
  if (arrow == keyRight) game.stepX = size;
}

SearchState drawStep(Program& program) {
  toggleSprite(program.screen, program.crossSprite, program.game.cursor);
  return SearchState::poll;
}

// Reads one key without waiting. Keys are tested as Up, Down, Left, Right, F1, ESC,
// no key, any other key.
SearchState pollStep(Program& program) {
  Screen& screen = program.screen;
  GameState& game = program.game;
  if (program.hooks.searchPoll) program.hooks.searchPoll(program);
  const KeyCode key = assistedKey(program.assists, screen.pollKey());

  if (isArrow(key)) {
    const float now = screen.clockSeconds();
    const bool fast = key == game.lastKey && std::fabs(game.lastKeyTime - now) < fastStepWindow;
    // With taps the step is the one chosen, however the keys follow each other.
    const std::int16_t size = program.assists.tapSteps ? game.tapStep : fast ? fastStep : slowStep;
    setSteps(game, key, size);
    game.lastKeyTime = now;
    game.lastKey = key;
    return SearchState::move;
  }
  if (key == keyF1) {
    game.lastKey = key;
    return SearchState::help;
  }
  if (key == keyEscape) {
    game.lastKey = key;
    game.escapeFlag = 1;
    return SearchState::move;
  }
  if (key.empty()) return SearchState::clock;
  if (isStepKey(program.assists, key)) {
    game.lastKey = key;
    game.tapStep = game.tapStep == fastStep ? slowStep : fastStep;
    showTapStep(program);
    return SearchState::clock;
  }

  game.lastKey = key;
  screen.playTone(400, 1);
  return SearchState::clock;
}

// Counts at most one second per check, however long ago the last tick was.
SearchState clockStep(Program& program) {
  Screen& screen = program.screen;
  GameState& game = program.game;
  const auto secondPassed = [&game](float now) { return std::fabs(game.lastTickTime - now) > tickInterval; };
  const float now = screen.clockSeconds();
  if (secondPassed(now)) {
    game.lastTickTime = now;
    // Without a clock the seconds pass unheard and uncounted; the game ends with ESC.
    if (program.assists.gameSeconds != 0) {
      --game.timeLeft;
      screen.playTone(100, 0.5);
      // The tick that ends the game leaves 0 on the panel.
      if (game.timeLeft >= 0) showClock(program, game.timeLeft);
    }
  } else {
    // Until the clock reads a second on, the loop only polls the keys.
    screen.quietUntilClock(secondPassed);
  }
  return game.timeLeft < 0 ? SearchState::move : SearchState::poll;
}

// The cross comes off, the game may end, the cursor steps and the find is tested.
SearchState moveStep(Program& program) {
  GameState& game = program.game;
  toggleSprite(program.screen, program.crossSprite, game.cursor);
  if (game.escapeFlag == 1 || game.timeLeft < 0) return SearchState::finished;

  const int x = game.cursor.x + game.stepX;
  if (cursorAboveX < x && x < cursorBelowX) game.cursor.x = static_cast<std::int16_t>(x);
  const int y = game.cursor.y + game.stepY;
  if (cursorAboveY < y && y < cursorBelowY) game.cursor.y = static_cast<std::int16_t>(y);

  if (std::abs(game.cursor.x - game.target.x) <= findDistance &&
      std::abs(game.cursor.y - game.target.y) <= findDistance) {
    game.foundFlag = 1;
    return SearchState::found;
  }
  return SearchState::draw;
}

}  // namespace

void playGame(Program& program) {
  startGame(program);
  SearchState state = SearchState::announce;
  while (state != SearchState::finished) {
    switch (state) {
      case SearchState::announce:
        chooseNextPlace(program);
        state = SearchState::draw;
        break;
      case SearchState::draw: state = drawStep(program); break;
      case SearchState::poll: state = pollStep(program); break;
      case SearchState::clock: state = clockStep(program); break;
      case SearchState::move: state = moveStep(program); break;
      case SearchState::help:
        state = runHelp(program) == BlinkEnd::escaped ? SearchState::move : SearchState::clock;
        break;
      case SearchState::found:
        state = runFound(program) == BlinkEnd::escaped ? SearchState::finished : SearchState::announce;
        break;
      case SearchState::finished: break;
    }
  }
}

}  // namespace zed
