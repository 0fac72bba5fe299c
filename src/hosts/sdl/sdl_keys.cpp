/*
 * Turns SDL key presses into the game's named keys, looking at keypad labels first and then at the
 * other keys. A press with no named key gives an empty result, and the host takes typed characters
 * from text events instead.
 */
#include "hosts/sdl/sdl_keys.h"

namespace zed {

namespace {

// Keypad Enter has no label here, so it falls through to the main switch.
std::optional<char> keypadLabel(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_0: return '0';
    case SDLK_KP_1: return '1';
    case SDLK_KP_2: return '2';
    case SDLK_KP_3: return '3';
    case SDLK_KP_4: return '4';
    case SDLK_KP_5: return '5';
    case SDLK_KP_6: return '6';
    case SDLK_KP_7: return '7';
    case SDLK_KP_8: return '8';
    case SDLK_KP_9: return '9';
    case SDLK_KP_PERIOD: return '.';
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<NamedKey> namedKeyFor(const SDL_Keysym& key) {
  // A labelled key never reaches the switch below: keypad 8 with Num Lock off passes '8' and
  // false, and that answer is final.
  if (auto label = keypadLabel(key.sym)) return keypadKey(*label, (key.mod & KMOD_NUM) != 0);
  switch (key.sym) {
    case SDLK_UP: return NamedKey::up;
    case SDLK_DOWN: return NamedKey::down;
    case SDLK_LEFT: return NamedKey::left;
    case SDLK_RIGHT: return NamedKey::right;
    case SDLK_HOME: return NamedKey::home;
    case SDLK_END: return NamedKey::end;
    case SDLK_PAGEUP: return NamedKey::pageUp;
    case SDLK_PAGEDOWN: return NamedKey::pageDown;
    case SDLK_INSERT: return NamedKey::insert;
    case SDLK_DELETE: return NamedKey::del;
    case SDLK_F1: return NamedKey::f1;
    case SDLK_F2: return NamedKey::f2;
    case SDLK_F3: return NamedKey::f3;
    case SDLK_F4: return NamedKey::f4;
    case SDLK_F5: return NamedKey::f5;
    case SDLK_F6: return NamedKey::f6;
    case SDLK_F7: return NamedKey::f7;
    case SDLK_F8: return NamedKey::f8;
    case SDLK_F9: return NamedKey::f9;
    case SDLK_F10: return NamedKey::f10;
    case SDLK_ESCAPE: return NamedKey::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return NamedKey::enter;
    case SDLK_BACKSPACE: return NamedKey::backspace;
    case SDLK_TAB: return NamedKey::tab;
    default: return std::nullopt;
  }
}

// The host asks this before namedKeyFor, so Alt+Enter does not also reach the game as enter.
// Either Alt key will do.
bool isFullscreenToggle(const SDL_Keysym& key) {
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

}  // namespace zed
