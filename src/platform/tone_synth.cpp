/*
 * Turns queued tones into square-wave samples, measuring each tone's length in samples. enqueue()
 * and render() share only the queue, under one mutex; the wave's state belongs to render(), which
 * carries it from one block to the next.
 */
#include "tone_synth.h"

#include <algorithm>
#include <cmath>

namespace zed {

ToneSynth::ToneSynth(int sampleRate) : rate_(sampleRate) {}

void ToneSynth::enqueue(int frequency, double seconds, double at, bool follows) {
  const auto samples = static_cast<std::int64_t>(std::llround(std::max(0.0, seconds) * rate_));
  if (samples == 0) return;
  std::lock_guard lock(mutex_);
  queue_.push_back({std::max(0, frequency), samples, at + startDelay, follows});
}

void ToneSynth::render(std::int16_t* out, int count, double blockTime) {
  std::lock_guard lock(mutex_);
  // The gain change per sample: at 48000 Hz a full ramp takes 48 samples.
  const double rampStep = 1.0 / (rampSeconds * rate_);
  for (int i = 0; i < count; ++i) {
    if (!playing_ && !queue_.empty()) {
      const Tone& next = queue_.front();
      if (next.follows || blockTime + static_cast<double>(i) / rate_ >= next.startTime) {
        playing_ = true;
        frequency_ = next.frequency;
        left_ = next.samples;
        queue_.pop_front();
        if (frequency_ > 0) {
          if (gain_ == 0) phase_ = 0;  // a fresh start; a join keeps its phase
          soundingFrequency_ = frequency_;
        }
      }
    }
    const bool sounding = playing_ && frequency_ > 0;
    gain_ = sounding ? std::min(1.0, gain_ + rampStep) : std::max(0.0, gain_ - rampStep);
    if (gain_ > 0) {
      const double level = gain_ * amplitude * (phase_ < 0.5 ? 1 : -1);
      out[i] = static_cast<std::int16_t>(std::lround(level));
      phase_ += static_cast<double>(soundingFrequency_) / rate_;
      phase_ -= std::floor(phase_);
    } else {
      out[i] = 0;
    }
    // Ending the tone after its last sample lets the next iteration take a following tone while
    // the gain is still up, so the join has no gap.
    if (playing_ && --left_ == 0) playing_ = false;
  }
}

}  // namespace zed
