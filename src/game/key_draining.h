#pragma once
// Emptying the type-ahead buffer before a sequence takes keys of its own.

namespace zed {

class Screen;
struct Assists;
struct GameState;

// Reads keys until none waits; an ESC sets escapeFlag and stops the emptying at once,
// leaving the keys typed after it in the buffer. The keys read are thrown away. The
// stop key of the assists counts as ESC.
void emptyKeysUntilEscape(Screen& screen, GameState& game, const Assists& assists);

// Reads keys until none waits and throws every one away, ESC included.
void discardWaitingKeys(Screen& screen);

}  // namespace zed
