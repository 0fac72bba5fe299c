/*
 * Feeds the synth's samples to an SDL output device. SDL calls callback on its own thread while a
 * device is open, and open() serves both the constructor and each wake.
 */
#include "hosts/sdl/sdl_audio.h"

#include "hosts/sdl/audio_backends.h"

namespace zed {

SdlAudio::SdlAudio(ToneSynth& synth, const MonotonicClock& clock) : synth_(synth), clock_(clock) {
  preferSoundServers();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = SDL_GetError();
    return;
  }
  subsystem_ = true;
  quietAlsaErrors();
  usable_ = open();
}

SdlAudio::~SdlAudio() {
  rest();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open() {
  SDL_AudioSpec want{};
  want.freq = synth_.sampleRate();
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = blockSamples;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // exactly this format
  if (device_ == 0) {
    failure_ = SDL_GetError();
    return false;
  }
  // SDL opens a device paused; the callback starts only now.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::rest() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to return
  device_ = 0;
}

bool SdlAudio::wake() {
  if (device_ != 0) return true;
  // One failed open ends all later attempts.
  if (!usable_) return false;
  // No device is open here, so no callback can be rendering during the reset.
  synth_.reset();
  const double start = clock_.seconds();
  usable_ = open();
  lastWake_ = clock_.seconds() - start;
  return usable_;
}

void SdlAudio::callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  // length counts bytes, two per mono sample: 512 bytes are 256 samples.
  audio->synth_.render(reinterpret_cast<std::int16_t*>(stream), length / 2, audio->clock_.seconds());
}

}  // namespace zed
