/*
 * Compares fnv1aContinue with a plain hash that takes one byte at a time. The buffers are first
 * mostly zero, from 0 to 128000 bytes, then a pseudo-random mix that starts from a hash other than
 * the basis.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hosts/common/recording/fnv1a.h"

namespace zed {
namespace {

// A zero byte leaves the xor unchanged, so a run of n zeros just multiplies the hash by the prime
// n times.
std::uint32_t plainFnv1a(std::uint32_t hash, const std::vector<std::uint8_t>& bytes) {
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * fnv1aPrime;
  return hash;
}

TEST(Fnv1a, RunsOfZeroBytesGiveTheByteByByteHash) {
  // Pictures as they are: mostly dark, lit bytes alone, in runs, at block edges, at the end.
  struct Case {
    std::size_t size;
    std::vector<std::size_t> lit;
  };
  const Case cases[] = {
      {0, {}},  {1, {0}},       {31, {}},     {32, {31}},         {33, {32}},
      {64, {}}, {100, {0, 99}}, {128000, {}}, {128000, {127999}}, {4000, {5, 6, 7, 8, 40, 63, 64, 65}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes(c.size, 0);
    for (const std::size_t at : c.lit) bytes[at] = 1;
    EXPECT_EQ(fnv1aContinue(fnv1aBasis, bytes.data(), bytes.size()), plainFnv1a(fnv1aBasis, bytes)) << c.size;
  }
  std::vector<std::uint8_t> mixed(10007);
  std::uint32_t seed = 1;
  for (std::uint8_t& b : mixed) {
    seed = seed * 1103515245u + 12345u;
    // About one byte in seven takes the seed's top bits, which leaves zero runs of uneven length.
    // The unsigned seed wraps, so the bytes are the same on each run.
    b = (seed >> 16) % 7 == 0 ? static_cast<std::uint8_t>(seed >> 24) : 0;
  }
  EXPECT_EQ(fnv1aContinue(12345u, mixed.data(), mixed.size()), plainFnv1a(12345u, mixed));
}

}  // namespace
}  // namespace zed
