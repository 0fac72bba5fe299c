#pragma once
// The square-wave generator behind the speaker: tones wait in a queue and are played
// in sample time, so a tone that follows another starts on the very sample the other
// ends. Shared by the hosts: an audio callback calls render().
#include <cstdint>
#include <deque>
#include <mutex>

namespace zed {

class ToneSynth {
 public:
  static constexpr int defaultSampleRate = 48000;
  // Tones that do not follow another start this long after they were asked for, so
  // that the next one (asked for when this one ends by the clock) is already queued
  // when the audio reaches the join, however the audio blocks fall.
  static constexpr double startDelay = 0.025;
  static constexpr double rampSeconds = 0.001;  // fade in and out around silence
  static constexpr std::int16_t amplitude = 6000;

  explicit ToneSynth(int sampleRate = defaultSampleRate);

  // Queues a tone (frequency 0: silence) asked for at host time `at` (seconds). It
  // starts startDelay later; with `follows`, instead, on the sample where the tone
  // before it ends (at once when that one has already ended).
  void enqueue(int frequency, double seconds, double at, bool follows);

  // Fills `count` samples; the first of them sounds at host time `blockTime`.
  void render(std::int16_t* out, int count, double blockTime);

  int sampleRate() const { return rate_; }

 private:
  struct Tone {
    int frequency;
    std::int64_t samples;
    double startTime;  // host time at which a tone that does not follow may start
    bool follows;
  };

  const int rate_;
  std::mutex mutex_;
  std::deque<Tone> queue_;
  // State of the audio thread.
  bool playing_ = false;
  int frequency_ = 0;          // of the tone playing (0 for a silent one)
  int soundingFrequency_ = 0;  // what the wave runs at, kept while it fades out
  std::int64_t left_ = 0;      // samples left of the tone playing
  double phase_ = 0;           // 0..1 within the period; never jumps at a join
  double gain_ = 0;            // 0..1, ramps in and out of silence to avoid clicks
};

}  // namespace zed
