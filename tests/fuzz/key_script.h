#pragma once
// Turns arbitrary bytes into a run of the program: the machine it runs on and keys
// typed at virtual times. Every byte string decodes to some run, so a fuzzer can
// mutate freely.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/keycode.h"

namespace zed::fuzz {

// A run never lasts longer than this many virtual seconds.
inline constexpr double longestRun = 600;
// Virtual seconds per clock read or key poll: coarse, so one run stays fast.
inline constexpr double runStep = 0.002;

struct KeyScript {
  HeadlessOptions options;
  std::vector<std::pair<double, KeyCode>> keys;  // in time order
};

// Layout: byte 0 chooses the display card (bit 0: monochrome; bit 3: text only, on
// which the program shows the driver message and ends) and the time of day at start
// (bits 1-2); then pairs of (delay before the key, key); an odd last byte is a delay after
// the last key before the run stops (2 s without it).
KeyScript decodeKeyScript(const std::uint8_t* data, std::size_t size);

// The virtual seconds a delay byte stands for: fine steps below 128 (fast repeats),
// tenths of a second up to 224, then steps of 5 s up to 160 s (a whole game clock).
double delaySeconds(std::uint8_t byte);

// The key a key byte stands for: mostly arrows, then F1, ESC and the other keys.
KeyCode keyForByte(std::uint8_t byte);

}  // namespace zed::fuzz
