/*
 * Opens an audio device whose callback pulls samples from the synth on SDL's own thread, while the
 * game goes on queuing tones.
 */
#include "sdl_audio.h"

#include "audio_backends.h"

namespace zed {

SdlAudio::SdlAudio(ToneSynth& synth, const MonotonicClock& clock) : synth_(synth), clock_(clock) {
  preferSoundServers();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = SDL_GetError();
    return;
  }
  // Set before the device is opened, so the destructor also quits the subsystem when opening
  // fails.
  subsystem_ = true;
  quietAlsaErrors();
  SDL_AudioSpec want{};
  want.freq = synth.sampleRate();
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 11 ms, so a tone starts within a few hundredths
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // exactly this format
  if (device_ == 0) {
    failure_ = SDL_GetError();
    return;
  }
  // SDL opens devices paused; callbacks start here.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing first ends the callbacks, which use this object.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  // SDL gives length in bytes: 1024 bytes are 512 mono 16-bit samples.
  audio->synth_.render(reinterpret_cast<std::int16_t*>(stream), length / 2, audio->clock_.seconds());
}

}  // namespace zed
