// The functions the page calls: input for the game, and what window.zedividud tells
// tests and tools. Each takes the session the page was given; none of them waits, so
// they may be called while the game is waiting.
#include <emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/view/look.h"
#include "hosts/web/page_options.h"
#include "hosts/web/page_session.h"
#include "machine/code_page.h"
#include "machine/picture.h"

namespace {

zed::PageSession& session(void* p) { return *static_cast<zed::PageSession*>(p); }

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) out += ' ';
    else out += c;
  }
  return out + "\"";
}

std::string jsonList(const std::vector<std::string>& lines) {
  std::string out = "[";
  for (const std::string& line : lines) out += (out.size() > 1 ? "," : "") + jsonString(line);
  return out + "]";
}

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

// The text grid: 25 lines of 80 characters, each ended by a newline, as UTF-8 (the
// letters of a map pack's names as they are, "\xA2" of the driver message as ó).
EMSCRIPTEN_KEEPALIVE const char* zed_text(void* p) {
  const std::string grid = zed::gridText(session(p).display);
  std::string text;
  for (std::size_t at = 0; at < grid.size();) {
    const std::size_t end = grid.find('\n', at);
    text += zed::utf8FromName(std::string_view(grid).substr(at, end - at)) + "\n";
    at = end + 1;
  }
  return answer(p, text);
}

// The picture: one byte per pixel, 1 lit, row by row; its size and mode follow.
EMSCRIPTEN_KEEPALIVE const unsigned char* zed_picture(void* p) {
  session(p).picture = zed::renderPicture(session(p).display);
  return session(p).picture.lit.data();
}
EMSCRIPTEN_KEEPALIVE int zed_picture_width(void* p) { return session(p).picture.width; }
EMSCRIPTEN_KEEPALIVE int zed_picture_height(void* p) { return session(p).picture.height; }
EMSCRIPTEN_KEEPALIVE int zed_mode(void* p) { return session(p).display.mode; }

// The screen shown, as a JSON object: its name ("loading", "title", "instructions",
// "levels", "game", "time-up", "any-key", "driver-message") and, from the first place
// named in a game to the title screen, the place sought.
EMSCRIPTEN_KEEPALIVE const char* zed_screen(void* p) {
  const zed::PageScreen shown = session(p).screen();
  return answer(p, "{\"screen\":" + jsonString(shown.name) + ",\"place\":" + jsonString(shown.place) + "}");
}

// The replay tool's state, as a JSON object.
EMSCRIPTEN_KEEPALIVE const char* zed_state(void* p) {
  std::string json = "{";
  for (const auto& [name, value] : session(p).state())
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

// The assists in force, one "NAME VALUE" line each (none without assists).
EMSCRIPTEN_KEEPALIVE const char* zed_assists(void* p) {
  std::string text;
  for (const std::string& line : session(p).assists) text += line + "\n";
  return answer(p, text);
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

// The map being played, as a JSON object: its name, checksum ("builtin" for the
// built-in map), and a pack's source and licence lines for the credits.
EMSCRIPTEN_KEEPALIVE const char* zed_map(void* p) {
  const zed::PageMap& map = session(p).map;
  return answer(p, "{\"name\":" + jsonString(map.name) + ",\"checksum\":" + jsonString(map.checksum) +
                       ",\"sources\":" + jsonList(map.sources) + ",\"licences\":" + jsonList(map.licences) + "}");
}

// The recording of the session so far (see docs/recordings.md): its bytes, ended with
// the checksums of this moment so that it plays to the picture shown, and their number
// (asked for after the bytes).
EMSCRIPTEN_KEEPALIVE const char* zed_recording(void* p) {
  zed::PageSession& page = session(p);
  page.recordingTaken = page.recording;
  if (page.recorder != nullptr) page.recordingTaken += page.recorder->midSessionMark();
  return page.recordingTaken.data();
}
EMSCRIPTEN_KEEPALIVE int zed_recording_size(void* p) { return static_cast<int>(session(p).recordingTaken.size()); }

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
