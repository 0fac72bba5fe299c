/*
 * Continues a 32-bit FNV-1a hash over more bytes, taking each block of 32 zero bytes in one
 * multiplication. The result is the same as byte by byte, so data may be hashed in pieces by
 * passing the returned hash on.
 */
#include "hosts/common/fnv1a.h"

#include <cstring>

namespace zed {

namespace {

constexpr std::size_t block = 32;

constexpr std::uint32_t primePower(std::size_t n) {
  std::uint32_t power = 1;
  // Wraps modulo 2^32 just as the hash does, which keeps the shortcut exact.
  for (std::size_t i = 0; i < n; ++i) power *= fnv1aPrime;
  return power;
}

constexpr std::uint32_t blockPower = primePower(block);

bool allZero(const std::uint8_t* bytes) {
  std::uint64_t words[block / 8];
  // Copied because the bytes need not be aligned for 64-bit reads.
  std::memcpy(words, bytes, block);
  std::uint64_t any = 0;
  for (const std::uint64_t word : words) any |= word;
  return any == 0;
}

}  // namespace

std::uint32_t fnv1aContinue(std::uint32_t hash, const std::uint8_t* bytes, std::size_t size) {
  std::size_t i = 0;
  for (; i + block <= size; i += block) {
    if (allZero(bytes + i)) {
      hash *= blockPower;  // (hash ^ 0) * prime, block times
      continue;
    }
    for (std::size_t j = i; j < i + block; ++j) hash = (hash ^ bytes[j]) * fnv1aPrime;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * fnv1aPrime;
  return hash;
}

}  // namespace zed
