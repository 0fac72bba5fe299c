#pragma once
// 32-bit FNV-1a over bytes, continued from a hash: the recordings' picture checksum,
// taken every clock second of a playback. A picture is mostly dark (zero bytes), and
// a zero byte only multiplies the hash by the prime, so runs of them are taken at once.
#include <cstddef>
#include <cstdint>

namespace zed {

inline constexpr std::uint32_t fnv1aBasis = 2166136261u;
inline constexpr std::uint32_t fnv1aPrime = 16777619u;

// The same value as `for each byte: hash = (hash ^ byte) * fnv1aPrime`.
std::uint32_t fnv1aContinue(std::uint32_t hash, const std::uint8_t* bytes, std::size_t size);

}  // namespace zed
