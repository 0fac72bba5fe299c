#include "hosts/sdl/audio_backends.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zed {

namespace {

constexpr std::string_view soundServers[] = {"pulseaudio", "pipewire"};
constexpr std::string_view silentDrivers[] = {"disk", "dummy"};

bool among(std::string_view name, const auto& names) { return std::ranges::find(names, name) != std::end(names); }

// The ALSA library's error hook, declared here so that neither its headers nor the
// library itself are needed to build or run the game.
extern "C" {
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
static void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

}  // namespace

std::string soundServersFirst(const std::vector<std::string_view>& compiledIn) {
  std::string list;
  auto add = [&list](std::string_view name) {
    if (!list.empty()) list += ',';
    list += name;
  };
  for (std::string_view name : compiledIn)
    if (among(name, soundServers)) add(name);
  for (std::string_view name : compiledIn)
    if (!among(name, soundServers) && !among(name, silentDrivers)) add(name);
  return list;
}

void preferSoundServers() {
  if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen != nullptr && *chosen != '\0') return;
  std::vector<std::string_view> compiledIn;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) compiledIn.emplace_back(SDL_GetAudioDriver(i));
  const std::string list = soundServersFirst(compiledIn);
  if (!list.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, list.c_str());
}

void quietAlsaErrors() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver == nullptr || std::strcmp(driver, "alsa") != 0) return;
  // SDL has loaded the library; the handler stays in it until SDL unloads it.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) return;
  if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&dropAlsaError);
  dlclose(alsa);
}

}  // namespace zed
