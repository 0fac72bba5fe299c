#include "tone_synth.h"

#include <algorithm>
#include <cmath>

namespace zed {

std::int16_t nextSample(SquareWave& wave, int frequency, int sampleRate) {
  if (frequency > 0) {
    if (wave.gain == 0) wave.phase = 0;  // a fresh start; a join keeps its phase
    wave.frequency = frequency;
  }
  const double rampStep = 1.0 / (toneRampSeconds * sampleRate);
  wave.gain = frequency > 0 ? std::min(1.0, wave.gain + rampStep) : std::max(0.0, wave.gain - rampStep);
  if (wave.gain == 0) return 0;
  const double level = wave.gain * toneAmplitude * (wave.phase < 0.5 ? 1 : -1);
  wave.phase += static_cast<double>(wave.frequency) / sampleRate;
  wave.phase -= std::floor(wave.phase);
  return static_cast<std::int16_t>(std::lround(level));
}

ToneSynth::ToneSynth(int sampleRate) : rate_(sampleRate) {}

void ToneSynth::enqueue(int frequency, double seconds, double at, bool follows) {
  const auto samples = static_cast<std::int64_t>(std::llround(std::max(0.0, seconds) * rate_));
  if (samples == 0) return;
  std::lock_guard lock(mutex_);
  queue_.push_back({std::max(0, frequency), samples, at + startDelay, follows});
}

void ToneSynth::render(std::int16_t* out, int count, double blockTime) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < count; ++i) {
    if (!playing_ && !queue_.empty()) {
      const Tone& next = queue_.front();
      if (next.follows || blockTime + static_cast<double>(i) / rate_ >= next.startTime) {
        playing_ = true;
        frequency_ = next.frequency;
        left_ = next.samples;
        queue_.pop_front();
      }
    }
    out[i] = nextSample(wave_, playing_ ? frequency_ : 0, rate_);
    if (playing_ && --left_ == 0) playing_ = false;
  }
}

void ToneSynth::reset() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  playing_ = false;
  frequency_ = 0;
  left_ = 0;
  wave_ = {};
}

}  // namespace zed
