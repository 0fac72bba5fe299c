#pragma once
// Which of SDL's audio drivers the game tries, and keeping the ALSA library from
// printing its own errors: without a sound card, raw ALSA prints a screenful of them
// before the game's own one line about having no sound.
#include <string>
#include <string_view>
#include <vector>

namespace zed {

// SDL's compiled-in audio drivers (in SDL's order) as a list for SDL_AUDIODRIVER: the
// sound servers (PulseAudio, PipeWire) ahead of the rest, each group in SDL's order, and
// without the drivers that play to nobody (disk, dummy), which SDL tries only by name.
std::string soundServersFirst(const std::vector<std::string_view>& compiledIn);

// Before SDL's audio starts: unless the user chose drivers with SDL_AUDIODRIVER, lets
// SDL try the sound servers before raw ALSA.
void preferSoundServers();

// After SDL's audio has started: when it runs on ALSA, the ALSA library's error
// messages are dropped for as long as SDL keeps that library; SDL's own error, which
// the game reports in one line, says why there is no sound.
void quietAlsaErrors();

}  // namespace zed
