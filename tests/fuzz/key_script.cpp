#include "fuzz/key_script.h"

#include <algorithm>
#include <array>

namespace zed::fuzz {
namespace {

// Times of day at start: noon, and three that run over midnight at some point of a
// run (the clock falls back to 0 there), the last one right at midnight.
constexpr std::array<double, 4> startTimes = {12 * 3600.0, 86400 - 30, 86400 - 200, 0};

// The keys other than arrows, F1 and ESC: menu digits, keys without meaning.
std::vector<KeyCode> otherKeys() {
  std::vector<KeyCode> keys;
  for (char c = '0'; c <= '9'; ++c) keys.emplace_back(1, c);
  for (unsigned char n = keyNumberF1 + 1; n <= keyNumberF1 + 9; ++n) keys.push_back(extendedKey(n));  // F2..F10
  for (char c : {'\r', ' ', '\t', '\b'}) keys.emplace_back(1, c);
  for (char c = 'a'; c <= 'z'; ++c) keys.emplace_back(1, c);
  for (unsigned char n : {71, 73, 79, 81, 82, 83}) keys.push_back(extendedKey(n));  // Home, PgUp, End, PgDn, Ins, Del
  return keys;
}

}  // namespace

double delaySeconds(std::uint8_t byte) {
  if (byte < 128) return byte * 0.004;
  if (byte < 224) return (byte - 128) * 0.1;
  return (byte - 223) * 5.0;
}

KeyCode keyForByte(std::uint8_t byte) {
  static const std::array<KeyCode, 4> arrows = {keyUp, keyDown, keyLeft, keyRight};
  static const std::vector<KeyCode> others = otherKeys();
  if (byte < 128) return arrows[byte % 4];
  if (byte < 144) return keyF1;
  if (byte < 160) return keyEscape;
  return others[(byte - 160) % others.size()];
}

KeyScript decodeKeyScript(const std::uint8_t* data, std::size_t size) {
  KeyScript script;
  script.options.step = runStep;
  if (size == 0) {
    script.options.stopAt = 2;
    return script;
  }
  script.options.display = (data[0] & 8)   ? DisplayCard::text
                           : (data[0] & 1) ? DisplayCard::hercules
                                           : DisplayCard::cga;
  script.options.startTimeOfDay = startTimes[(data[0] >> 1) & 3];
  double t = 0;
  std::size_t i = 1;
  for (; i + 1 < size && t < longestRun; i += 2) {
    t += delaySeconds(data[i]);
    script.keys.emplace_back(t, keyForByte(data[i + 1]));
  }
  const double tail = (i < size) ? delaySeconds(data[i]) : 2.0;
  script.options.stopAt = std::min(t + tail, longestRun);
  return script;
}

}  // namespace zed::fuzz
