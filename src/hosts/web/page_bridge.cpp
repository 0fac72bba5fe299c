/*
 * Carries calls from the C++ host into the JavaScript object Module.zedPage. Each function of
 * zed::page forwards to an EM_JS import, with bools passed as 0 or 1. Text goes out as a pointer
 * to a NUL-ended string; bytes come in by two calls, one for the length and one that fills a
 * buffer sized from it. Only the wait is asynchronous.
 */
#include "hosts/web/page_bridge.h"

#include <emscripten.h>

// The page (page.js) defines Module.zedPage before the program starts.

// The JavaScript bodies keep their own form: clang-format would take them for C++.
// clang-format off
EM_JS(void, zed_page_attach, (void* session, int muted), { Module.zedPage.attach(session, muted !== 0); });
// UTF8ToString decodes up to the NUL into a JavaScript string of its own, so `notes` need only
// live until the call returns.
EM_JS(void, zed_page_address_notes, (const char* notes), { Module.zedPage.showAddressNotes(UTF8ToString(notes)); });
EM_JS(int, zed_page_canvas_width, (), { return Module.zedPage.canvasWidth(); });
EM_JS(int, zed_page_canvas_height, (), { return Module.zedPage.canvasHeight(); });
EM_JS(int, zed_page_canvas_resets, (), { return Module.zedPage.canvasResets(); });
// The page gets the whole heap, with `rgba` as a byte offset into it, so no pixels are copied
// here.
EM_JS(void, zed_page_show_rows, (const std::uint8_t* rgba, int width, int first, int last),
      { Module.zedPage.showRows(HEAPU8, rgba, width, first, last); });
// The C++ stack is suspended until the page's promise settles; meanwhile the page can call
// exported functions.
EM_ASYNC_JS(void, zed_page_wait, (double milliseconds), { await Module.zedPage.wait(milliseconds); });
EM_JS(int, zed_page_audio_rate, (), { return Module.zedPage.audioSampleRate(); });
// HEAPF32 counts in 4-byte floats, so the byte address is divided by 4: address 4096 with 100
// samples gives elements 1024 up to 1124. The subarray is a view of the heap, not a copy, so it
// shows whatever the memory holds later.
EM_JS(void, zed_page_tone, (const float* samples, int count, int toneSamples, int follows),
      { Module.zedPage.playToneBlock(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), toneSamples, follows !== 0); });
// Part 0 of the chosen map is its name, part 1 its bytes, each a Uint8Array.
EM_JS(int, zed_page_map_length, (int part), { return Module.zedPage.chosenMap(part).length; });
// Writes the whole part, so `to` must have room for zed_page_map_length(part) bytes.
EM_JS(void, zed_page_map_copy, (int part, char* to), { HEAPU8.set(Module.zedPage.chosenMap(part), to); });
EM_JS(void, zed_page_map_refused, (const char* message), { Module.zedPage.mapRefused(UTF8ToString(message)); });
EM_JS(void, zed_page_ended, (int status, const char* message),
      { Module.zedPage.programEnded(status, UTF8ToString(message)); });

EM_JS(int, zed_page_play_size, (), { return Module.zedPage.recordingToPlay().length; });
EM_JS(void, zed_page_play_copy, (char* into), { HEAPU8.set(Module.zedPage.recordingToPlay(), into); });
EM_JS(void, zed_page_player_ready, (double seconds, const char* problem),
      { Module.zedPage.playerReady(seconds, UTF8ToString(problem)); });
EM_JS(void, zed_page_player_at, (double seconds), { Module.zedPage.playerAt(seconds); });
// clang-format on

namespace zed::page {

void attachSession(void* session, bool muted) { zed_page_attach(session, muted ? 1 : 0); }
void showAddressNotes(const char* notes) { zed_page_address_notes(notes); }
int canvasWidth() { return zed_page_canvas_width(); }
int canvasHeight() { return zed_page_canvas_height(); }
int canvasResets() { return zed_page_canvas_resets(); }
void showRows(const std::uint8_t* rgba, int width, int first, int last) {
  zed_page_show_rows(rgba, width, first, last);
}
void wait(double milliseconds) { zed_page_wait(milliseconds); }
int audioSampleRate() { return zed_page_audio_rate(); }
void playToneBlock(const float* samples, int count, int toneSamples, bool follows) {
  zed_page_tone(samples, count, toneSamples, follows ? 1 : 0);
}
void programEnded(int status, const char* message) { zed_page_ended(status, message); }
std::string recordingToPlay() {
  // The size and the copy are separate calls to the page, so both must see the same recording. An
  // empty result makes main start a game.
  std::string bytes(static_cast<std::size_t>(zed_page_play_size()), '\0');
  if (!bytes.empty()) zed_page_play_copy(bytes.data());
  return bytes;
}
void playerReady(double seconds, const char* problem) { zed_page_player_ready(seconds, problem); }
void playerAt(double seconds) { zed_page_player_at(seconds); }

ChosenMap chosenMap() {
  ChosenMap map;
  for (const int part : {0, 1}) {
    std::string& to = part == 0 ? map.name : map.bytes;
    // The page gives the length and no terminator is looked for, so a part may hold zero bytes.
    to.resize(static_cast<std::size_t>(zed_page_map_length(part)));
    if (!to.empty()) zed_page_map_copy(part, to.data());
  }
  return map;
}

void mapRefused(const char* message) { zed_page_map_refused(message); }

}  // namespace zed::page
