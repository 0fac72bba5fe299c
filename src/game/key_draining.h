#pragma once
// Emptying the type-ahead buffer before a sequence takes keys of its own.

namespace zed {

class Screen;
struct GameState;

// Reads keys until none waits; an ESC sets escapeFlag and stops the emptying at once,
// leaving the keys typed after it in the buffer. The keys read are thrown away.
void emptyKeysUntilEscape(Screen& screen, GameState& game);

// Reads keys until none waits and throws every one away, ESC included.
void discardWaitingKeys(Screen& screen);

}  // namespace zed
