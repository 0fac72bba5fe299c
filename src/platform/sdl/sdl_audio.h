#pragma once
// The audio device: 48 kHz mono, small blocks, filled by the tone generator.
#include <SDL.h>

#include <string>

#include "host_clock.h"
#include "platform/tone_synth.h"

namespace zed {

class SdlAudio {
 public:
  // Opens the default output device; playing() is false when there is none.
  SdlAudio(ToneSynth& synth, const MonotonicClock& clock);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool playing() const { return device_ != 0; }
  const std::string& failure() const { return failure_; }

 private:
  static void callback(void* self, Uint8* stream, int length);

  ToneSynth& synth_;
  const MonotonicClock& clock_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::string failure_;
};

}  // namespace zed
