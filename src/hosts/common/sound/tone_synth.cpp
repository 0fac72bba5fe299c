/*
 * Makes a square wave one sample at a time, its gain ramping around silence, for two uses:
 * toneBlock fills a separate block for each tone, while ToneSynth queues tones and renders them in
 * order, with one mutex over queue and playing state. Both carry the SquareWave from tone to tone,
 * so phase and gain survive a join.
 */
#include "hosts/common/sound/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace zed {

std::int16_t nextSample(SquareWave& wave, int frequency, int sampleRate) {
  if (frequency > 0) {
    if (wave.gain == 0) wave.phase = 0;  // a fresh start; a join keeps its phase
    wave.frequency = frequency;
  }
  // At 48000 Hz the gain moves by 1/48 a sample, so a full fade takes 48 samples; a tone that
  // comes during a fade climbs from the gain reached.
  const double rampStep = 1.0 / (toneRampSeconds * sampleRate);
  wave.gain = frequency > 0 ? std::min(1.0, wave.gain + rampStep) : std::max(0.0, wave.gain - rampStep);
  if (wave.gain == 0) return 0;
  const double level = wave.gain * toneAmplitude * (wave.phase < 0.5 ? 1 : -1);
  wave.phase += static_cast<double>(wave.frequency) / sampleRate;
  wave.phase -= std::floor(wave.phase);
  return static_cast<std::int16_t>(std::lround(level));
}

std::int64_t toneSampleCount(double seconds, int sampleRate) {
  return static_cast<std::int64_t>(std::llround(std::max(0.0, seconds) * sampleRate));
}

ToneBlock toneBlock(SquareWave& wave, int frequency, double seconds, int sampleRate) {
  ToneBlock block;
  block.toneSamples = toneSampleCount(seconds, sampleRate);
  // At 48000 Hz this is 48 + 1 samples: the extra one takes up what rounding in the gain steps may
  // leave above zero.
  const auto fade = static_cast<std::int64_t>(std::ceil(toneRampSeconds * sampleRate)) + 1;
  block.samples.reserve(static_cast<std::size_t>(block.toneSamples + fade));
  constexpr float full = 32768.0f;
  for (std::int64_t i = 0; i < block.toneSamples; ++i)
    block.samples.push_back(nextSample(wave, std::max(0, frequency), sampleRate) / full);
  // The fade runs on a copy, so `wave` keeps the gain and phase of the tone's end.
  SquareWave fading = wave;
  for (std::int64_t i = 0; i < fade; ++i) block.samples.push_back(nextSample(fading, 0, sampleRate) / full);
  return block;
}

bool toneFollows(double now, double lastEnd) {
  // The audio runs ToneSynth::startDelay behind the host, so the join is still ahead
  // of it within this tolerance.
  constexpr double tolerance = ToneSynth::startDelay - 0.005;
  // The tolerance is 0.012 - 0.005 = 0.007 s: after an end at 2.000, a tone asked for at 2.006
  // joins, one at 2.010 does not.
  return lastEnd >= 0 && now <= lastEnd + tolerance;
}

ToneSynth::ToneSynth(int sampleRate) : rate_(sampleRate) {}

void ToneSynth::enqueue(int frequency, double seconds, double at, bool follows) {
  const std::int64_t samples = toneSampleCount(seconds, rate_);
  if (samples == 0) return;
  std::lock_guard lock(mutex_);
  queue_.push_back({std::max(0, frequency), samples, at + startDelay, follows, at});
}

void ToneSynth::render(std::int16_t* out, int count, double blockTime) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < count; ++i) {
    if (!playing_ && !queue_.empty()) {
      const Tone& next = queue_.front();
      const double sampleTime = blockTime + static_cast<double>(i) / rate_;
      if (next.follows || sampleTime >= next.startTime) {
        if (!next.follows) lastLoneStart_ = {next.askedAt, blockTime, sampleTime};
        playing_ = true;
        frequency_ = next.frequency;
        left_ = next.samples;
        queue_.pop_front();
      }
    }
    // A silent tone also counts down its samples, so it holds back the tones queued behind it
    // while the wave fades out.
    out[i] = nextSample(wave_, playing_ ? frequency_ : 0, rate_);
    if (playing_ && --left_ == 0) playing_ = false;
  }
}

ToneSynth::Start ToneSynth::lastLoneStart() {
  std::lock_guard lock(mutex_);
  return lastLoneStart_;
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
