#pragma once
// The calls from the web host into its page (page.js), and nothing else of the browser.
// Every function here is implemented in JavaScript; only page_bridge.cpp knows that.
#include <cstdint>
#include <string>

namespace zed::page {

// Tells the page which session (see page_api.cpp) it talks to, and whether the
// program is muted (then the page makes no audio at all); a null session when it is gone.
void attachSession(void* session, bool muted);

// What the address asked for that was not understood, one line each ("" when all was).
void showAddressNotes(const char* notes);

// The canvas's size in device pixels, and a count that grows whenever the canvas was
// resized or cleared (its pixels must then all be drawn again).
int canvasWidth();
int canvasHeight();
int canvasResets();

// Shows rows [first, last] of an RGBA picture `width` pixels wide on the canvas.
void showRows(const std::uint8_t* rgba, int width, int first, int last);

// Yields to the browser until a key or touch arrives or `milliseconds` have passed
// (for ever when negative; just a turn of the browser's event loop when 0). Only here
// does the game's call stack unwind.
void wait(double milliseconds);

// The audio clock's sample rate, or 0 while there is no sound (muted, no audio, or
// before the first key or touch, which browsers require).
int audioSampleRate();

// Schedules a block of samples (the tone and its fade) on the audio clock: on the
// sample where the previous tone ends when `follows` (cutting that one's fade), else a
// moment from now.
void playToneBlock(const float* samples, int count, int toneSamples, bool follows);

// The map pack the page chose before the program started: the name it goes by in
// messages (empty for the built-in map) and the file's bytes.
struct ChosenMap {
  std::string name;
  std::string bytes;
};
ChosenMap chosenMap();

// The chosen pack was refused for this reason; the page shows it (the built-in map is
// played instead).
void mapRefused(const char* message);

// The program has ended with this status; `message` says why when it is not empty.
void programEnded(int status, const char* message);

// The recording the page was opened to play (its bytes), or empty for a game.
std::string recordingToPlay();
// The player is ready for a recording of `seconds`, or cannot play it (`problem`).
void playerReady(double seconds, const char* problem);
// The player has come to this moment of the recording.
void playerAt(double seconds);

}  // namespace zed::page
