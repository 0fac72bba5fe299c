// tone_latency [TONES] [RESTS]: how soon the window's host sounds a tone after the game
// asks for it. Built and run by tone_latency.sh, on SDL's disk audio driver, which asks
// for each block of samples as it would be played, in real time.
//
// With the audio device awake, TONES lone tones (none follows another: each is asked
// for 100 ms after the last ended) are timed from the call to the first sample that
// sounds them, as the host's tone generator places it in the block the device asked for
// (in that block's sample time), and to the moment that block was handed to the device.
// Then RESTS times the device is left to rest (as between the game's ticks: it rests
// soon after a tone, in one of the host's idle waits) and the next tone timed the same
// way, with the time the device took to wake (to open again). The sound
// system's own output delay, after the block, is not counted: on the disk driver there
// is none, and a real device adds what its buffer holds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "machine/key_buffer.h"

namespace {

using zed::SdlHost;

constexpr double lateTarget = 0.025;  // a lone tone, on an awake device or after a rest

struct Figures {
  double median, p90, max;
};

Figures figuresOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  auto at = [&](double q) {
    return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
  };
  return {at(0.5), at(0.9), values.back()};
}

void print(const char* label, const std::vector<double>& seconds) {
  const Figures f = figuresOf(seconds);
  std::printf("%-40s median %5.1f  p90 %5.1f  max %5.1f ms (%zu)\n", label, f.median * 1000, f.p90 * 1000,
              f.max * 1000, seconds.size());
}

// Seconds from the call of a tone to the block with its first sample being handed to
// the device, and to that sample's own time.
struct Late {
  double rendered, sounds;
};

// Sounds one tone and waits until it has started (none when it never did).
std::optional<Late> timeTone(SdlHost& host, zed::KeyBuffer& keys) {
  const double before = host.lastLoneToneStart().askedAt;
  const double call = host.elapsed();
  host.startTone(880, 0.91);  // 0.05 s
  for (const double give_up = call + 1; host.elapsed() < give_up;) {
    const auto start = host.lastLoneToneStart();
    if (start.askedAt != before && start.soundsAt >= 0) return Late{start.renderedAt - call, start.soundsAt - call};
    host.wait(zed::Wait::toElapsed(host.elapsed() + 0.0005), keys);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const int tones = argc > 1 ? std::atoi(argv[1]) : 50;
  const int rests = argc > 2 ? std::atoi(argv[2]) : 5;
  zed::WindowOptions options;
  SdlHost host(options);
  if (!host.audioFailure().empty()) {
    std::fprintf(stderr, "no sound: %s\n", host.audioFailure().c_str());
    return 2;
  }
  zed::KeyBuffer keys;
  host.wait(zed::Wait::toElapsed(0.2), keys);  // a tone at once would join the silence the host starts with

  std::vector<double> awake, awakeRendered;
  for (int i = 0; i < tones; ++i) {
    const auto late = timeTone(host, keys);
    if (!late) {
      std::fprintf(stderr, "a tone never sounded\n");
      return 1;
    }
    awake.push_back(late->sounds);
    awakeRendered.push_back(late->rendered);
    host.wait(zed::Wait::toElapsed(host.elapsed() + 0.05 + 0.1), keys);  // its 50 ms, then a gap
  }

  std::vector<double> woken, wokenRendered, wakes;
  for (int i = 0; i < rests; ++i) {
    // The device rests soon after the tone, in one of the host's idle waits.
    for (const double give_up = host.elapsed() + 5; host.audioAwake() && host.elapsed() < give_up;)
      host.wait(zed::Wait::forKey(zed::localTimeOfDay() + 0.05), keys);
    if (host.audioAwake()) {
      std::fprintf(stderr, "the audio device did not rest\n");
      return 1;
    }
    const auto late = timeTone(host, keys);
    if (!late) {
      std::fprintf(stderr, "a tone after a rest never sounded\n");
      return 1;
    }
    woken.push_back(late->sounds);
    wokenRendered.push_back(late->rendered);
    wakes.push_back(host.lastAudioWake());
  }

  std::printf("tone start, from the call to its first sample (SDL audio driver %s):\n",
              SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  print("  a lone tone, the device awake", awake);
  print("    its block handed to the device", awakeRendered);
  if (!woken.empty()) {
    print("  the first tone after a rest", woken);
    print("    its block handed to the device", wokenRendered);
    print("    waking the device (opening it)", wakes);
  }
  std::printf("(a real device plays a block after those it holds: about %.1f ms a block)\n",
              1000.0 * zed::SdlAudio::blockSamples / zed::ToneSynth::defaultSampleRate);
  const bool met = figuresOf(awake).max <= lateTarget && (woken.empty() || figuresOf(woken).max <= lateTarget);
  std::printf("target: a lone tone within %.0f ms of its call, on an awake device and after a rest (%s)\n",
              lateTarget * 1000, met ? "met" : "missed");
  return met ? 0 : 1;
}
