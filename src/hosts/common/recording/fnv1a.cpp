#include "hosts/common/recording/fnv1a.h"

#include <cstring>

namespace zed {

namespace {

constexpr std::size_t block = 32;  // a dark stretch of a picture row, tested at once
constexpr std::size_t word = 8;

constexpr std::uint32_t primePower(std::size_t n) {
  std::uint32_t power = 1;
  for (std::size_t i = 0; i < n; ++i) power *= fnv1aPrime;
  return power;
}

constexpr std::uint32_t blockPower = primePower(block);
constexpr std::uint32_t smallPowers[word + 1] = {primePower(0), primePower(1), primePower(2),
                                                 primePower(3), primePower(4), primePower(5),
                                                 primePower(6), primePower(7), primePower(8)};

bool allZero(const std::uint8_t* bytes) {
  std::uint64_t words[block / word];
  std::memcpy(words, bytes, block);
  std::uint64_t any = 0;
  for (const std::uint64_t w : words) any |= w;
  return any == 0;
}

// One word of 8 bytes: a lit pixel is mostly alone in it, and the dark runs around it
// are one multiplication each.
std::uint32_t hashWord(std::uint32_t hash, const std::uint8_t* bytes) {
  std::uint64_t w;
  std::memcpy(&w, bytes, word);
  if (w == 0) return hash * smallPowers[word];
  std::size_t k = 0;
  while (k < word) {
    if (bytes[k] != 0) {
      hash = (hash ^ bytes[k]) * fnv1aPrime;
      ++k;
      continue;
    }
    std::size_t run = 1;
    while (k + run < word && bytes[k + run] == 0) ++run;
    hash *= smallPowers[run];
    k += run;
  }
  return hash;
}

}  // namespace

std::uint32_t fnv1aContinue(std::uint32_t hash, const std::uint8_t* bytes, std::size_t size) {
  std::size_t i = 0;
  for (; i + block <= size; i += block) {
    if (allZero(bytes + i)) {
      hash *= blockPower;  // (hash ^ 0) * prime, block times
      continue;
    }
    for (std::size_t j = i; j < i + block; j += word) hash = hashWord(hash, bytes + j);
  }
  for (; i + word <= size; i += word) hash = hashWord(hash, bytes + i);
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * fnv1aPrime;
  return hash;
}

}  // namespace zed
