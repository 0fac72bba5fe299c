// Keys, the clock, tones, random numbers and the end of the program.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "machine/pc_clock.h"
#include "machine/screen.h"

// The clock, the random numbers and all the game computes from them are single
// precision: each float result must be rounded to float where it is computed, on every
// processor. The build asks for SSE2 arithmetic on 32-bit x86 to make it so.
static_assert(FLT_EVAL_METHOD == 0, "float results carry excess precision: build with SSE2 arithmetic");

namespace zed {

KeyCode Screen::pollKey() {
  host_.collectKeys(keys_);
  if (keys_.empty()) {
    // The host may sleep through polls that could only find nothing again.
    const long tick = idle_.tick;
    const long quiet = idle_.quietUntilTick;
    switch (noteEmptyPoll(idle_)) {
      case Repetition::none: break;
      case Repetition::untilKey: host_.wait(Wait::forKey(), keys_); break;
      case Repetition::untilKeyOrTick: {
        const long waking = wakingTick(quiet, tick);
        host_.wait(Wait::forKey(clockTickStart(tick + 1),
                                waking > tick + 1 ? std::optional(clockTickStart(waking)) : std::nullopt),
                   keys_);
        break;
      }
    }
  }
  std::optional<KeyCode> key = keys_.pop();
  if (!key) return KeyCode{};
  noteKeyTaken(idle_);
  return std::move(*key);
}

float Screen::clockSeconds() {
  // A loop of clock reads sees the same tick until the clock steps on, whatever keys wait;
  // and nothing new until the step it named, if it did.
  if (clockLoopRepeats(idle_)) {
    const long waking = wakingTick(idle_.quietUntilTick, idle_.tick);
    host_.wait(Wait::toClockStep(clockTickStart(idle_.tick + 1),
                                 waking > idle_.tick + 1 ? std::optional(clockTickStart(waking)) : std::nullopt),
               keys_);
  }
  const long tick = clockTick(host_.timeOfDay());
  noteClockRead(idle_, tick);
  return biosClockSecondsAtTick(tick);
}

void Screen::quietUntilClock(const std::function<bool(float)>& acts) {
  // The steps are tried up to a little beyond a second, and to midnight, when the clock
  // starts again from 0; a longer wait is quiet at least that long.
  constexpr long longestQuiet = 24;
  if (!idle_.clockRead) return;
  for (long tick = idle_.tick + 1; tick <= idle_.tick + longestQuiet; ++tick) {
    if (tick >= biosTicksPerDay || acts(biosClockSecondsAtTick(tick))) {
      noteQuietUntilTick(idle_, std::min(tick, biosTicksPerDay));
      return;
    }
  }
  noteQuietUntilTick(idle_, idle_.tick + longestQuiet);
}

void Screen::playTone(int frequency, double ticks) {
  noteActivity(idle_);
  const bool audible = frequency >= 37 && frequency <= 32767;
  if ((frequency != 0 && !audible) || !(ticks >= 0) || std::isinf(ticks)) throw ScreenError{};
  // One tone at a time: a new tone waits for the one still sounding.
  if (host_.elapsed() < toneEndsAt_) host_.wait(Wait::toElapsed(toneEndsAt_), keys_);
  const double start = host_.elapsed();
  host_.startTone(frequency, ticks);
  toneEndsAt_ = start + toneSeconds(ticks);
}

float Screen::randomUnit() {
  noteActivity(idle_);
  random_ = (random_ * 16598013u + 12820163u) & 0xFFFFFFu;
  return static_cast<float>(random_) / 16777216.0f;
}

void Screen::seedRandom(double value) {
  noteActivity(idle_);
  // The two high 16-bit words of the double, XORed, become bits 8 to 23 of the state.
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  const auto word = static_cast<std::uint32_t>(((bits >> 32) ^ (bits >> 48)) & 0xFFFFu);
  random_ = (random_ & 0xFFu) | (word << 8);
}

void Screen::terminate() { throw ProgramEnd{0}; }

}  // namespace zed
