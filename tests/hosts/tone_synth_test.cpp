#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "hosts/common/sound/tone_synth.h"

namespace zed {
namespace {

constexpr int rate = ToneSynth::defaultSampleRate;
constexpr int block = 512;

// Renders `seconds` of audio in blocks, the first sample sounding at host time 0.
std::vector<std::int16_t> renderFor(ToneSynth& synth, double seconds) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * rate));
  for (std::size_t at = 0; at < out.size(); at += block) {
    const int count = static_cast<int>(std::min<std::size_t>(block, out.size() - at));
    synth.render(out.data() + at, count, static_cast<double>(at) / rate);
  }
  return out;
}

std::size_t firstSound(const std::vector<std::int16_t>& s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0) return i;
  return s.size();
}

std::size_t lastSound(const std::vector<std::int16_t>& s) {
  for (std::size_t i = s.size(); i-- > 0;)
    if (s[i] != 0) return i;
  return 0;
}

// Lengths of the runs of one sign between the first and the last sound.
std::vector<std::size_t> halfPeriods(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  std::vector<std::size_t> runs;
  std::size_t start = from;
  for (std::size_t i = from + 1; i <= to; ++i)
    if ((s[i] > 0) != (s[i - 1] > 0)) {
      runs.push_back(i - start);
      start = i;
    }
  return runs;
}

TEST(ToneSynth, ATonePlaysItsFrequencyForItsTimeAfterTheStartDelay) {
  ToneSynth synth;
  synth.enqueue(750, 0.1, 0.0, false);  // 64 samples a period
  const auto s = renderFor(synth, 0.3);
  const auto start = firstSound(s);
  EXPECT_NEAR(static_cast<double>(start), ToneSynth::startDelay * rate, 1);
  // It sounds 0.1 s, and fades out within the ramp after that.
  const auto end = lastSound(s);
  EXPECT_NEAR(static_cast<double>(end - start), 0.1 * rate + ToneSynth::rampSeconds * rate, 2);
  const auto runs = halfPeriods(s, start, start + 4800 - 1);
  ASSERT_EQ(runs.size(), 149u);  // 75 periods; the last run is cut off
  for (std::size_t run : runs) EXPECT_EQ(run, 32u);
}

TEST(ToneSynth, EqualTonesInARowAreOneUnbrokenWave) {
  ToneSynth joined, single;
  joined.enqueue(440, 0.1, 0.0, false);
  joined.enqueue(440, 0.1, 0.1, true);
  joined.enqueue(440, 0.1, 0.2, true);
  single.enqueue(440, 0.3, 0.0, false);
  EXPECT_EQ(renderFor(joined, 0.5), renderFor(single, 0.5));
}

TEST(ToneSynth, AChangeOfFrequencyLeavesNoShortPulse) {
  // 500 Hz then 700 Hz back to back, joined wherever the 500 Hz wave stands.
  for (double first : {0.02, 0.0211, 0.0233}) {
    ToneSynth synth;
    synth.enqueue(500, first, 0.0, false);
    synth.enqueue(700, 0.05, first, true);
    const auto s = renderFor(synth, 0.2);
    const auto start = firstSound(s);
    const auto end = start + static_cast<std::size_t>((first + 0.05) * rate) - 1;
    const auto runs = halfPeriods(s, start, end);
    ASSERT_GT(runs.size(), 2u);
    // Every half period but the last (cut off at the end) lasts at least that of 700 Hz.
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_GE(runs[i], 34u) << first << " run " << i;
  }
}

TEST(ToneSynth, SoundStartsAndStopsWithARampAndSilenceIsSilent) {
  ToneSynth synth;
  synth.enqueue(300, 0.05, 0.0, false);
  synth.enqueue(0, 0.05, 0.05, true);
  synth.enqueue(300, 0.05, 0.1, true);
  const auto s = renderFor(synth, 0.3);
  const auto start = firstSound(s);
  const std::size_t tone = static_cast<std::size_t>(0.05 * rate);
  const std::size_t ramp = static_cast<std::size_t>(ToneSynth::rampSeconds * rate);
  // Fading in: the first sample is soft, full strength only after the ramp.
  EXPECT_LT(std::abs(s[start]), ToneSynth::amplitude / 10);
  EXPECT_EQ(std::abs(s[start + ramp]), ToneSynth::amplitude);
  // The silent note: the first tone fades out over the ramp, then nothing until the third.
  EXPECT_LT(std::abs(s[start + tone + ramp - 2]), ToneSynth::amplitude / 10);
  for (std::size_t i = start + tone + ramp; i < start + 2 * tone; ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_NE(s[start + 2 * tone + ramp], 0);
}

TEST(ToneSynth, ALateFollowerStartsAtOnceAndALoneToneWaitsForItsTime) {
  ToneSynth synth;
  synth.enqueue(400, 0.01, 0.0, false);
  std::vector<std::int16_t> s(static_cast<std::size_t>(0.2 * rate));
  synth.render(s.data(), 4800, 0.0);  // the first tone is over long before 0.1 s
  synth.enqueue(400, 0.01, 0.1, true);
  synth.render(s.data() + 4800, 4800, 0.1);
  EXPECT_NE(s[4800], 0);  // the follower begins on the first sample of the block

  EXPECT_EQ(synth.lastLoneStart().askedAt, 0.0);  // the follower is not a lone start
  EXPECT_NEAR(synth.lastLoneStart().soundsAt, ToneSynth::startDelay, 1.0 / rate);

  ToneSynth later;
  EXPECT_EQ(later.lastLoneStart().soundsAt, -1);
  later.enqueue(400, 0.01, 0.05, false);
  const auto t = renderFor(later, 0.2);
  EXPECT_NEAR(static_cast<double>(firstSound(t)), (0.05 + ToneSynth::startDelay) * rate, 1);
  // The start it reports is that first sample.
  EXPECT_EQ(later.lastLoneStart().askedAt, 0.05);
  EXPECT_NEAR(later.lastLoneStart().soundsAt * rate, static_cast<double>(firstSound(t)), 1e-6);
  EXPECT_NEAR(later.lastLoneStart().renderedAt * rate, static_cast<double>(firstSound(t) / block * block), 1e-6);
}

TEST(ToneSynth, NothingQueuedIsSilence) {
  ToneSynth synth;
  synth.enqueue(500, 0.0, 0.0, false);  // no time at all
  const auto s = renderFor(synth, 0.1);
  EXPECT_EQ(firstSound(s), s.size());
}

}  // namespace
}  // namespace zed

namespace zed {
namespace {

// The page plays each tone as a block of its own; blocks that follow one another must
// make the same wave as the synth makes of the same tones in a row.
TEST(ToneBlock, FollowingBlocksMakeOneUnbrokenWaveAndEachEndsInAFade) {
  SquareWave blocks;
  const ToneBlock first = toneBlock(blocks, 440, 0.05, rate);
  const ToneBlock second = toneBlock(blocks, 880, 0.03, rate);
  ASSERT_EQ(first.toneSamples, 2400);
  ASSERT_EQ(second.toneSamples, 1440);

  SquareWave reference;
  for (std::int64_t i = 0; i < first.toneSamples; ++i)
    ASSERT_FLOAT_EQ(first.samples[i], nextSample(reference, 440, rate) / 32768.0f) << i;
  for (std::int64_t i = 0; i < second.toneSamples; ++i)
    ASSERT_FLOAT_EQ(second.samples[i], nextSample(reference, 880, rate) / 32768.0f) << i;

  // The fade after a tone falls to silence within the ramp and stays there.
  for (const ToneBlock* block : {&first, &second}) {
    ASSERT_GT(block->samples.size(), static_cast<std::size_t>(block->toneSamples));
    EXPECT_NE(block->samples[block->toneSamples - 1], 0.0f);
    EXPECT_EQ(block->samples.back(), 0.0f);
    for (std::size_t i = block->toneSamples + 1; i < block->samples.size(); ++i)
      EXPECT_LE(std::abs(block->samples[i]), std::abs(block->samples[i - 1]) + 1e-6f);
  }
}

TEST(ToneBlock, SilenceAndNothingGiveNoSound) {
  SquareWave wave;
  const ToneBlock quiet = toneBlock(wave, 0, 0.02, rate);
  for (float s : quiet.samples) EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(toneBlock(wave, 440, 0, rate).toneSamples, 0);
  EXPECT_EQ(toneBlock(wave, 440, -1, rate).toneSamples, 0);
}

}  // namespace
}  // namespace zed

namespace zed {
namespace {

TEST(ToneFollows, AToneAskedForAsTheLastOneEndsJoinsItAndALaterOneDoesNot) {
  EXPECT_FALSE(toneFollows(1.0, -1));     // no tone before
  EXPECT_TRUE(toneFollows(1.0, 1.0));     // at its end
  EXPECT_TRUE(toneFollows(1.0005, 1.0));  // the wait overshot a little
  EXPECT_TRUE(toneFollows(0.5, 1.0));     // asked for while the last one sounds
  EXPECT_FALSE(toneFollows(1.05, 1.0));   // after a gap
}

}  // namespace
}  // namespace zed
