#pragma once
// The seam between the Screen service and what it runs on. A host shows the display,
// collects keys, tells the time and sounds tones. There are three: a window
// (hosts/sdl), a web page (hosts/web), and a virtual machine for the replay tool and
// the tests (hosts/headless). Screen calls nothing else outside the machine.
#include <optional>

#include "machine/display_card.h"
#include "machine/framebuffer.h"
#include "machine/key_buffer.h"

namespace zed {

inline constexpr double ticksPerSecond = 18.2;  // the PC timer's ticks, the unit of tones

// The length of a tone of `ticks` timer ticks, in seconds.
inline double toneSeconds(double ticks) { return ticks / ticksPerSecond; }

// A wait: time passes until what may end it comes, with the keys that arrive meanwhile
// collected into the buffer. Screen says which ends the game can tell apart; the host
// chooses how to let the time pass. Only `until` is a promise: a wait without it may
// end sooner than its fields say (returning at once is always correct, but a real host
// that does spins a core).
struct Wait {
  // The elapsed time (Host::elapsed) the wait lasts until, at least: the tone still
  // sounding must end before the next starts (or a playback keeps its pace). Nothing
  // else ends it.
  std::optional<double> until;
  // The time of day of the clock's next step (86400: the next midnight): the game sees
  // nothing new before it. None, in a wait for a key: only a key changes anything.
  std::optional<double> clockStep;
  // A later step than `clockStep` up to which the game, keys apart, only polls the keys
  // or reads the clock (its own reckoning of the reads to come). A host whose keys come at their own times
  // (a person at the keyboard) may sleep to it; one that types keys as the game polls
  // (the replay tool's autoplayer, tests' hooks) would see fewer polls, so it wakes at
  // `clockStep`.
  std::optional<double> quietStep;
  // Whether a key ends the wait: the game waits for one. A timed wait reads no keys, so
  // the host sleeps on whatever the buffer holds, or it would find the waiting key on
  // every read and never sleep.
  bool keyEnds = false;

  // The waits Screen makes: to an elapsed time; for a key, or the clock's next step
  // (or a quiet one) when given; to the clock's next step whatever the keys.
  static Wait toElapsed(double until) {
    Wait wait;
    wait.until = until;
    return wait;
  }
  static Wait forKey(std::optional<double> clockStep = {}, std::optional<double> quietStep = {}) {
    Wait wait;
    wait.clockStep = clockStep;
    wait.quietStep = quietStep;
    wait.keyEnds = true;
    return wait;
  }
  static Wait toClockStep(double clockStep, std::optional<double> quietStep = {}) {
    Wait wait;
    wait.clockStep = clockStep;
    wait.quietStep = quietStep;
    return wait;
  }
};

// Every call is pure: a host, or a host around another, says what each one does.
class Host {
 public:
  virtual ~Host() = default;

  // The emulated display card; the modes it offers follow from it (displayOffersMode).
  virtual DisplayCard displayCard() const = 0;

  // Called once by Screen with the display it draws on; the host shows it from then on.
  virtual void attach(const Framebuffer& display) = 0;

  // Called after every change to the display; a host may present it at its refresh.
  virtual void displayChanged() = 0;

  // Seconds since local midnight, 0 <= t < 86400, as precise as the host can tell.
  // Called on every clock read of the game (a virtual host advances its clock here).
  virtual double timeOfDay() = 0;

  // Moves the keys that have arrived since the last call into the buffer.
  // Called on every key poll of the game (a virtual host advances its clock here).
  virtual void collectKeys(KeyBuffer& buffer) = 0;

  // Monotonic seconds since the host started; reading it lets no time pass.
  virtual double elapsed() = 0;

  // Lets time pass until what `wait` names ends it, collecting keys meanwhile; a real
  // host keeps presenting what was drawn.
  virtual void wait(const Wait& wait, KeyBuffer& buffer) = 0;

  // Starts a square wave of the given frequency (0: silence) now, lasting `ticks` timer
  // ticks (toneSeconds(ticks) seconds). Screen never starts one tone before the previous
  // one has ended.
  virtual void startTone(int frequency, double ticks) = 0;
};

}  // namespace zed
