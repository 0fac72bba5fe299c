#pragma once
// What answers the search loop: the help sequence (F1), the found sequence and the
// time's-up screen. Help and found blink the target with the disc.

namespace zed {

struct Program;

// How a blink sequence ended: all five blinks shown, or ESC met.
enum class BlinkEnd { done, escaped };

struct BlinkTones {
  int firstFrequency;
  int secondFrequency;  // 0: one tone per blink
};

// Five times: empty the buffer (ESC sets escapeFlag), leave on escapeFlag, sound,
// light the target, wait, put it out, wait.
BlinkEnd blinkTarget(Program& program, BlinkTones tones, double litSeconds, double darkSeconds);

// F1: halves the score, blinks the target. escaped: go to Move; done: go to Clock.
BlinkEnd runHelp(Program& program);
// A place found: adds the level to the score, blinks the target. escaped: playGame
// returns; done: the next place is announced.
BlinkEnd runFound(Program& program);

// After a game that ran out of time: lights the missed place, shows the message,
// waits for a key.
void showTimeUp(Program& program);

// A timed wait: lastKeyTime := clock, then read the clock until the absolute
// difference reaches the length.
void timedWait(Program& program, double seconds);

}  // namespace zed
