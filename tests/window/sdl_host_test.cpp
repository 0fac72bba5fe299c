// The SDL host on SDL's off-screen video driver: events pushed into SDL's queue come
// out as KeyCodes, in order, and a quit request ends the program from the next call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "machine/errors.h"

namespace zed {
namespace {

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override { open(true); }

  void open(bool mute, Aspect aspect = Aspect::fourThree) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.mute = mute;
    options.aspect = aspect;
    host_.reset();
    try {
      host_ = std::make_unique<SdlHost>(options);
    } catch (const DisplayOpenError& e) {
      GTEST_SKIP() << "no off-screen video driver: " << e.what();
    }
  }

  static void pushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  std::vector<KeyCode> collect() {
    KeyBuffer buffer;
    host_->collectKeys(buffer);
    std::vector<KeyCode> keys;
    while (auto key = buffer.pop()) keys.push_back(*key);
    return keys;
  }

  std::unique_ptr<SdlHost> host_;
};

TEST_F(SdlHostTest, KeyPressesAndTextArriveInOrderAsKeyCodes) {
  pushKey(SDLK_UP);
  pushKey(SDLK_KP_4);            // NumLock off: an arrow
  pushKey(SDLK_KP_4, KMOD_NUM);  // NumLock on: the digit comes as text instead
  pushText("4");
  pushKey(SDLK_a);  // letters come as text only
  pushText("a");
  pushKey(SDLK_F1);
  pushKey(SDLK_F10);
  pushKey(SDLK_ESCAPE);
  pushKey(SDLK_RETURN);
  pushKey(SDLK_RETURN, KMOD_LALT);  // Alt+Enter: fullscreen, no key
  pushKey(SDLK_KP_PERIOD);
  pushText("\xC3\xB3");  // ó
  const std::vector<KeyCode> expected{keyUp, keyLeft,         "4",   "a", keyF1, extendedKey(68), keyEscape,
                                      "\r",  extendedKey(83), "\xA2"};
  EXPECT_EQ(collect(), expected);
  EXPECT_TRUE(collect().empty());
}

TEST_F(SdlHostTest, KeysBeyondTheTypeAheadBufferAreLost) {
  for (char c = 'a'; c <= 'z'; ++c) pushText(std::string(1, c).c_str());
  const std::vector<KeyCode> keys = collect();
  ASSERT_EQ(keys.size(), KeyBuffer::capacity);
  EXPECT_EQ(keys.front(), "a");
  EXPECT_EQ(keys.back(), "o");
}

TEST_F(SdlHostTest, AWaitCollectsKeysAndLastsItsTime) {
  pushKey(SDLK_DOWN);
  KeyBuffer buffer;
  const double until = host_->elapsed() + 0.03;
  host_->wait(Wait::toElapsed(until), buffer);
  EXPECT_GE(host_->elapsed(), until);
  EXPECT_EQ(buffer.pop(), keyDown);
}

TEST_F(SdlHostTest, ATimedWaitSleepsToTheClockStepWhateverTheBufferHolds) {
  KeyBuffer buffer;
  buffer.push(KeyCode{"a"});
  pushText("b");  // arrives during the wait, and does not end it either
  const double step = std::fmod(localTimeOfDay() + 0.05, 86400.0);
  const double start = host_->elapsed();
  host_->wait(Wait::toClockStep(step), buffer);
  EXPECT_GE(host_->elapsed() - start, 0.045);
  EXPECT_EQ(buffer.size(), 2u);
  // A wait for a key ends at once on the key waiting.
  const double again = host_->elapsed();
  host_->wait(Wait::forKey(std::fmod(localTimeOfDay() + 0.05, 86400.0)), buffer);
  EXPECT_LT(host_->elapsed() - again, 0.03);
  // Closing the window still ends a timed wait.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_THROW(host_->wait(Wait::toClockStep(std::fmod(localTimeOfDay() + 0.05, 86400.0)), buffer), ProgramEnd);
}

TEST_F(SdlHostTest, ClosingEndsTheProgramFromTheNextCall) {
  const double t = host_->timeOfDay();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, 86400);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    collect();
    FAIL() << "no ProgramEnd";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_THROW(host_->timeOfDay(), ProgramEnd);  // and from every call after it
  KeyBuffer buffer;
  EXPECT_THROW(host_->wait(Wait::toElapsed(host_->elapsed() + 1), buffer), ProgramEnd);
}

TEST_F(SdlHostTest, ShowsEveryModeWithoutTrouble) {
  Framebuffer display;
  host_->attach(display);
  for (int mode : {0, 2, 3}) {
    display.mode = mode;
    const ModeSize size = modeSize(mode);
    display.width = size.width;
    display.height = size.height;
    display.pixels.assign(static_cast<std::size_t>(size.width) * size.height, 1);
    display.text.fill('#');
    KeyBuffer buffer;
    host_->displayChanged();
    host_->wait(Wait::toElapsed(host_->elapsed() + 0.05), buffer);  // presents once due
  }
  SUCCEED();
}

// Whether the window shows this pixel lit, as last presented: the software renderer
// draws into the window's surface only when it presents.
bool shownLit(int x, int y) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; window == nullptr && id < 16; ++id) window = SDL_GetWindowFromID(id);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr || x >= surface->w || y >= surface->h) return false;
  const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return r + g + b > 3 * 128;
}

TEST_F(SdlHostTest, WhatIsDrawnBetweenTwoPollsIsShownAsOnePicture) {
  open(true, Aspect::square);  // one window pixel per picture pixel
  if (!host_) return;
  Framebuffer display;
  display.mode = 2;
  display.width = 640;
  display.height = 200;
  display.pixels.assign(640 * 200, 0);
  host_->attach(display);
  KeyBuffer buffer;
  host_->wait(Wait::toElapsed(host_->elapsed() + 0.05), buffer);  // the dark picture is shown
  host_->wait(Wait::toElapsed(host_->elapsed() + 0.05), buffer);  // and a refresh has passed since
  ASSERT_FALSE(shownLit(10, 10));
  // Like the cross erased at one place and drawn at the next: the first change must
  // not be shown without the second.
  display.pixels[10 * 640 + 10] = 1;
  host_->displayChanged();
  display.pixels[20 * 640 + 20] = 1;
  host_->displayChanged();
  EXPECT_FALSE(shownLit(10, 10) && !shownLit(20, 20));
  host_->collectKeys(buffer);  // the poll shows both
  EXPECT_TRUE(shownLit(10, 10));
  EXPECT_TRUE(shownLit(20, 20));
}

// SDL's disk driver writes what the audio device would play into a file.
class SdlHostSoundTest : public SdlHostTest {
 protected:
  void SetUp() override {
    // ctest runs each test as a process of its own, side by side.
    file_ = ::testing::TempDir() + "zedividud_sound_" + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    open(false);
    if (host_ && !host_->audioFailure().empty()) GTEST_SKIP() << "no disk audio: " << host_->audioFailure();
  }
  void TearDown() override {
    host_.reset();
    unsetenv("SDL_AUDIODRIVER");
    std::remove(file_.c_str());
  }
  // Everything played so far, as 16-bit samples at 48 kHz.
  std::vector<std::int16_t> played() {
    host_.reset();
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  // Lets the tones asked for so far play out.
  void playOut(double seconds) {
    KeyBuffer buffer;
    host_->wait(Wait::toElapsed(host_->elapsed() + seconds), buffer);
  }
  std::string file_;
};

TEST_F(SdlHostSoundTest, TonesInARowSoundAsOneUnbrokenWave) {
  // Two tones of 750 Hz (64 samples a period), the second asked for before the first
  // has ended (so that no stall of this test can make it late): together one wave of
  // 0.1 s, with no gap or jump at the join.
  host_->startTone(750, 0.91);  // 0.05 s
  host_->startTone(750, 0.91);  // 0.05 s
  playOut(0.3);
  const std::vector<std::int16_t> s = played();
  std::size_t start = 0, end = s.size();
  while (start < s.size() && s[start] == 0) ++start;
  while (end > start && s[end - 1] == 0) --end;
  ASSERT_LT(start, s.size()) << "nothing was played";
  const double ramp = ToneSynth::rampSeconds * ToneSynth::defaultSampleRate;
  EXPECT_NEAR(static_cast<double>(end - start), 0.1 * ToneSynth::defaultSampleRate + ramp, 3);
  // Every half period inside is 32 samples long.
  std::size_t runStart = start, runs = 0;
  for (std::size_t i = start + 1; i < end - static_cast<std::size_t>(ramp); ++i)
    if ((s[i] > 0) != (s[i - 1] > 0)) {
      EXPECT_EQ(i - runStart, 32u) << "at sample " << i - start;
      runStart = i;
      ++runs;
    }
  EXPECT_GE(runs, 148u);
}

TEST_F(SdlHostSoundTest, SilenceIsSilent) {
  host_->startTone(0, 2);
  playOut(0.2);
  for (std::int16_t v : played()) ASSERT_EQ(v, 0);
}

// The game's tick sounds every second; between two ticks, while the game waits for a
// key, the device rests (an awake one wakes the process for every block), and wakes
// for the next tick. Each tick sounds whole.
TEST_F(SdlHostSoundTest, TheDeviceRestsBetweenTheClocksTicksAndEachTickSoundsWhole) {
  KeyBuffer keys;
  // 1000 Hz for half a tick of the clock.
  const double tick = toneSeconds(0.5);
  const double expected = (tick + ToneSynth::rampSeconds) * ToneSynth::defaultSampleRate;
  for (int second = 0; second < 3; ++second) {
    host_->startTone(1000, 0.5);
    ASSERT_TRUE(host_->audioAwake());
    for (const double until = host_->elapsed() + 0.3; host_->elapsed() < until;)
      host_->wait(Wait::forKey(localTimeOfDay() + 0.05), keys);
    ASSERT_FALSE(host_->audioAwake()) << "still awake 0.3 s after tick " << second;
    // The disk driver writes what the device played since it woke, and the rest has
    // closed the file.
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> played(bytes.size() / 2);
    std::memcpy(played.data(), bytes.data(), played.size() * 2);
    const auto first = std::find_if(played.begin(), played.end(), [](std::int16_t v) { return v != 0; });
    const auto last = std::find_if(played.rbegin(), played.rend(), [](std::int16_t v) { return v != 0; });
    ASSERT_NE(first, played.end()) << "tick " << second << " was not heard";
    EXPECT_NEAR(static_cast<double>(last.base() - first), expected, 3) << "tick " << second;
  }
}

}  // namespace
}  // namespace zed
