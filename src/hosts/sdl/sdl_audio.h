#pragma once
// The audio device: 48 kHz mono, small blocks, filled by the tone generator. A device
// that runs wakes the process for every block, sounding or not, so it rests (is closed)
// while nothing sounds and wakes (is opened again) for the next tone.
#include <SDL.h>

#include <string>

#include "hosts/common/sound/tone_synth.h"
#include "hosts/common/time/host_clock.h"

namespace zed {

class SdlAudio {
 public:
  static constexpr int blockSamples = 256;  // about 5 ms a block, so a tone starts soon

  // Opens the default output device; usable() is false when there is none.
  SdlAudio(ToneSynth& synth, const MonotonicClock& clock);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool usable() const { return usable_; }  // a device opened, now or before a rest
  bool awake() const { return device_ != 0; }
  const std::string& failure() const { return failure_; }

  // Closes the device until the next wake.
  void rest();
  // Opens it again, with the generator silent; false (and usable() false) when it fails.
  bool wake();
  // How long the last wake took to open the device, in seconds.
  double lastWakeSeconds() const { return lastWake_; }

 private:
  bool open();
  static void callback(void* self, Uint8* stream, int length);

  ToneSynth& synth_;
  const MonotonicClock& clock_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool usable_ = false;
  double lastWake_ = 0;
  std::string failure_;
};

}  // namespace zed
