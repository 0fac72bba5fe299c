// The functions the page calls: input for the game, and what window.zedividud tells
// tests and tools. Each takes the session the page was given; none of them waits, so
// they may be called while the game is waiting.
#include <emscripten.h>

#include <string>

#include "game/program_state.h"
#include "hosts/common/look.h"
#include "hosts/common/page_options.h"
#include "hosts/web/page_session.h"
#include "machine/picture.h"

namespace {

zed::PageSession& session(void* p) { return *static_cast<zed::PageSession*>(p); }

const char* answer(void* p, std::string text) {
  session(p).answer = std::move(text);
  return session(p).answer.c_str();
}

}  // namespace

extern "C" {

// A browser key press; 1 when the game has a use for it.
EMSCRIPTEN_KEEPALIVE int zed_key(void* p, const char* key) { return session(p).host.takeDomKey(key) ? 1 : 0; }

// An on-screen button, named as in the replay scripts; 1 when it names a key.
EMSCRIPTEN_KEEPALIVE int zed_button(void* p, const char* name) { return session(p).host.takeButton(name) ? 1 : 0; }

// The text grid: 25 lines of 80 characters, each ended by a newline.
EMSCRIPTEN_KEEPALIVE const char* zed_text(void* p) { return answer(p, zed::gridText(session(p).program.screen.display())); }

// The picture: one byte per pixel, 1 lit, row by row; its size and mode follow.
EMSCRIPTEN_KEEPALIVE const unsigned char* zed_picture(void* p) {
  session(p).picture = zed::renderPicture(session(p).program.screen.display());
  return session(p).picture.lit.data();
}
EMSCRIPTEN_KEEPALIVE int zed_picture_width(void* p) { return session(p).picture.width; }
EMSCRIPTEN_KEEPALIVE int zed_picture_height(void* p) { return session(p).picture.height; }
EMSCRIPTEN_KEEPALIVE int zed_mode(void* p) { return session(p).program.screen.display().mode; }

// The replay tool's state, as a JSON object.
EMSCRIPTEN_KEEPALIVE const char* zed_state(void* p) {
  std::string json = "{";
  for (const auto& [name, value] : zed::programStateFields(session(p).program))
    json += (json.size() > 1 ? ",\"" : "\"") + name + "\":" + std::to_string(value);
  return answer(p, json + "}");
}

// What the program runs with, as a query ("display=cga&mute=0&monitor=amber&crt=1"), for
// the page's controls.
EMSCRIPTEN_KEEPALIVE const char* zed_settings(void* p) {
  zed::PageOptions options;
  options.display = session(p).host.displayCard();
  options.mute = session(p).host.muted();
  options.look = session(p).host.look();
  return answer(p, zed::pageQuery(options));
}

// Sound on (0) or off (1) from now on.
EMSCRIPTEN_KEEPALIVE void zed_set_mute(void* p, int muted) { session(p).host.setMuted(muted != 0); }

// Shows the picture on another monitor; 0 when the monitor has no such name.
EMSCRIPTEN_KEEPALIVE int zed_set_look(void* p, const char* monitor, int crt) {
  const auto named = zed::monitorNamed(monitor != nullptr ? monitor : "");
  if (!named) return 0;
  session(p).host.setLook({*named, crt != 0});
  return 1;
}

// The recording of the session so far (see docs/recordings.md): its bytes and their number.
EMSCRIPTEN_KEEPALIVE const char* zed_recording(void* p) { return session(p).recording.data(); }
EMSCRIPTEN_KEEPALIVE int zed_recording_size(void* p) { return static_cast<int>(session(p).recording.size()); }

// The player's controls: pause, speed (1, 2, 4, 8) and a moment to jump to (below 0: none).
EMSCRIPTEN_KEEPALIVE void zed_player_control(void* p, int paused, double speed, double seekTo) {
  zed::PlayerControls* player = session(p).player;
  if (player == nullptr) return;
  player->paused = paused != 0;
  player->speed = speed;
  if (seekTo >= 0) player->seekTo = seekTo;
}

// Every tone started, as a JSON array of {time, frequency, seconds}.
EMSCRIPTEN_KEEPALIVE const char* zed_tones(void* p) { return answer(p, session(p).host.tonesJson()); }

}  // extern "C"
