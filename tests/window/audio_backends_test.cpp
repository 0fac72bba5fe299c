/*
 * Checks that soundServersFirst moves pulseaudio and pipewire to the front, keeps the given order
 * within each group, drops disk and dummy, and yields an empty list when nothing remains.
 */
#include <gtest/gtest.h>

#include "hosts/sdl/audio_backends.h"

namespace zed {
namespace {

TEST(AudioBackends, SoundServersComeBeforeRawAlsaAndSilentDriversAreLeftOut) {
  struct Case {
    std::vector<std::string_view> compiledIn;
    std::string list;
  };
  const Case cases[] = {
      // SDL 2.26 on Debian.
      {{"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"}, "pulseaudio,pipewire,alsa,sndio,dsp"},
      {{"pipewire", "pulseaudio", "alsa", "jack"}, "pipewire,pulseaudio,alsa,jack"},
      {{"alsa", "dsp", "disk", "dummy"}, "alsa,dsp"},
      {{"disk", "dummy"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(soundServersFirst(c.compiledIn), c.list);
}

}  // namespace
}  // namespace zed
