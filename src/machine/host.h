#pragma once
// The seam between the Screen service and what it runs on. A host shows the display,
// collects keys, tells the time and sounds tones. There are three: a window
// (hosts/sdl), a web page (hosts/web), and a virtual machine for the replay tool and
// the tests (hosts/headless). Screen calls nothing else outside the machine.
#include <optional>

#include "machine/framebuffer.h"
#include "machine/key_buffer.h"

namespace zed {

inline constexpr double ticksPerSecond = 18.2;  // the PC timer's ticks, the unit of tones

// The length of a tone of `ticks` timer ticks, in seconds.
inline double toneSeconds(double ticks) { return ticks / ticksPerSecond; }

class Host {
 public:
  virtual ~Host() = default;

  // Whether the emulated display card can show this mode (0, 2 or 3).
  virtual bool offersMode(int mode) const = 0;

  // Called once by Screen with the display it draws on; the host shows it from then on.
  virtual void attach(const Framebuffer& display) = 0;

  // Called after every change to the display; a host may present it at its refresh.
  virtual void displayChanged() {}

  // Seconds since local midnight, 0 <= t < 86400, as precise as the host can tell.
  // Called on every clock read of the game (a virtual host advances its clock here).
  virtual double timeOfDay() = 0;

  // Moves the keys that have arrived since the last call into the buffer.
  // Called on every key poll of the game (a virtual host advances its clock here).
  virtual void collectKeys(KeyBuffer& buffer) = 0;

  // Monotonic seconds since the host started; reading it lets no time pass.
  virtual double elapsed() = 0;

  // Lets time pass until elapsed() >= until, collecting keys meanwhile.
  virtual void waitUntil(double until, KeyBuffer& buffer) = 0;

  // The game can only repeat itself until a key arrives or, when `clockStep` is given,
  // until the time of day reaches it (the clock's next step; 86400 is the next
  // midnight). The host may sleep until then, showing what was drawn and collecting
  // keys meanwhile; it may return sooner. Returning at once is always correct.
  virtual void idleUntil(std::optional<double> clockStep, KeyBuffer& buffer) {
    (void)clockStep;
    (void)buffer;
  }

  // The game only reads the clock, with nothing between the reads, until the time of day
  // reaches `clockStep` (a timed wait): a key changes nothing meanwhile. The host may
  // sleep until then whatever the buffer holds, collecting keys and showing what was
  // drawn; it may return sooner. By default it waits as idleUntil does.
  virtual void idleUntilClockStep(double clockStep, KeyBuffer& buffer) { idleUntil(clockStep, buffer); }

  // Whether idleUntil may be given a later step of the clock than the next, when the
  // game has said that until then it only polls the keys: yes for a host whose keys
  // come at their own times (a person at the keyboard). A host that types keys as the
  // game polls (the replay tool's autoplayer, tests' hooks) would see fewer polls, so
  // it is given every step.
  virtual bool sleepsThroughQuietSteps() const { return false; }

  // Starts a square wave of the given frequency (0: silence) now, lasting `ticks` timer
  // ticks (toneSeconds(ticks) seconds). Screen never starts one tone before the previous
  // one has ended.
  virtual void startTone(int frequency, double ticks) = 0;
};

}  // namespace zed
