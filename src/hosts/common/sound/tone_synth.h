#pragma once
// The square wave behind the speaker, shared by the hosts. SquareWave is the wave
// itself, sample by sample: a hard square wave that fades in and out over a
// millisecond around silence (a click otherwise) and never jumps in phase when one
// tone follows another. ToneSynth queues tones and plays them in sample time for an
// audio callback, so that a tone that follows another starts on the very sample the
// other ends.
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace zed {

inline constexpr int defaultSampleRate = 48000;
inline constexpr double toneRampSeconds = 0.001;  // fade in and out around silence
inline constexpr std::int16_t toneAmplitude = 6000;

struct SquareWave {
  double phase = 0;   // 0..1 within the period
  double gain = 0;    // 0..1
  int frequency = 0;  // what the wave runs at, kept while it fades out
};

// The next sample of the wave sounding `frequency` (0: fading out into silence). A tone
// that starts from silence starts at the beginning of a period.
std::int16_t nextSample(SquareWave& wave, int frequency, int sampleRate);

// The samples a tone lasts (rounded to the nearest sample).
std::int64_t toneSampleCount(double seconds, int sampleRate);

// One tone as a block of its own, for a host that schedules each tone on an audio
// clock (the page): the tone's samples, continuing `wave`, then the fade into silence
// that sounds only when no tone follows on the sample where this one ends. `wave` is
// left as it is where the tone ends, for a tone that follows.
struct ToneBlock {
  std::vector<float> samples;    // -1..1
  std::int64_t toneSamples = 0;  // the tone itself; the fade follows
};
ToneBlock toneBlock(SquareWave& wave, int frequency, double seconds, int sampleRate);

// Whether a tone asked for at host time `now` follows the last one, which ends at
// `lastEnd` (negative: there was none): asked for as that one ends (Screen waits for
// it), it joins it on the very sample; the host's overshoot of that wait, a fraction
// of a millisecond, is not heard.
bool toneFollows(double now, double lastEnd);

class ToneSynth {
 public:
  static constexpr int defaultSampleRate = zed::defaultSampleRate;
  // Tones that do not follow another start this long after they were asked for, so
  // that the next one (asked for when this one ends by the clock) is already queued
  // when the audio reaches the join: the delay covers an audio block of about 5 ms
  // and what the game's wait for the tone's end may overshoot.
  static constexpr double startDelay = 0.012;
  static constexpr double rampSeconds = toneRampSeconds;
  static constexpr std::int16_t amplitude = toneAmplitude;

  explicit ToneSynth(int sampleRate = defaultSampleRate);

  // Queues a tone (frequency 0: silence) asked for at host time `at` (seconds). It
  // starts startDelay later; with `follows`, instead, on the sample where the tone
  // before it ends (at once when that one has already ended).
  void enqueue(int frequency, double seconds, double at, bool follows);

  // Fills `count` samples; the first of them sounds at host time `blockTime`.
  void render(std::int16_t* out, int count, double blockTime);

  // Forgets every tone and falls silent at once (the audio device is not running).
  void reset();

  // The last tone that did not follow another: when it was asked for, when the block
  // with its first sample was rendered (handed to the audio device) and when that
  // sample sounds, in host time (none yet: all -1). For measuring the delay.
  struct Start {
    double askedAt = -1;
    double renderedAt = -1;
    double soundsAt = -1;
  };
  Start lastLoneStart();

  int sampleRate() const { return rate_; }

 private:
  struct Tone {
    int frequency;
    std::int64_t samples;
    double startTime;  // host time at which a tone that does not follow may start
    bool follows;
    double askedAt;
  };

  const int rate_;
  std::mutex mutex_;
  std::deque<Tone> queue_;
  // State of the audio thread.
  bool playing_ = false;
  int frequency_ = 0;      // of the tone playing (0 for a silent one)
  std::int64_t left_ = 0;  // samples left of the tone playing
  SquareWave wave_;
  Start lastLoneStart_;
};

}  // namespace zed
