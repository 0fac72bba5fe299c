/*
 * Passes each call on to the wrapped host and adds one line of text about it to a shared list, in
 * call order. Calls with an answer are forwarded first, so that the answer can go into the line;
 * the others are logged before they are forwarded. Keys come back through the caller's buffer, so
 * its size is noted beforehand and only what was added counts as the answer.
 */
#include "support/call_log_host.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "machine/display_card.h"

namespace zed {

namespace {

// Always six decimals, so 0.5 becomes "0.500000" and differences beyond the sixth decimal do not
// show.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// A dash keeps "no value" apart from a real 0.
std::string number(const std::optional<double>& value) { return value ? number(*value) : "-"; }

// The keys that arrived during a call, as they are written in the buffer.
std::string keysAfter(std::size_t before, const KeyBuffer& buffer) {
  // The space after each key keeps "1" then "9" ("31 39 ") apart from one key of two bytes ("3139
  // "). Relies on new keys being added at the end.
  std::string keys;
  for (std::size_t i = before; i < buffer.size(); ++i) {
    // Unsigned, so that a byte from 80 hex up is not sign-extended and stays two digits.
    for (unsigned char c : buffer.at(i)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", c);
      keys += hex;
    }
    keys += ' ';
  }
  return keys;
}

}  // namespace

DisplayCard CallLogHost::displayCard() const {
  const DisplayCard card = inner_.displayCard();
  calls_.push_back("displayCard -> " + std::string(displayName(card)));
  return card;
}

void CallLogHost::attach(const Framebuffer& display) {
  calls_.push_back("attach");
  inner_.attach(display);
}

void CallLogHost::displayChanged() {
  calls_.push_back("displayChanged");
  inner_.displayChanged();
}

double CallLogHost::timeOfDay() {
  const double t = inner_.timeOfDay();
  calls_.push_back("timeOfDay -> " + number(t));
  return t;
}

void CallLogHost::collectKeys(KeyBuffer& buffer) {
  const std::size_t before = buffer.size();
  inner_.collectKeys(buffer);
  calls_.push_back("collectKeys -> " + keysAfter(before, buffer));
}

double CallLogHost::elapsed() {
  const double seconds = inner_.elapsed();
  calls_.push_back("elapsed -> " + number(seconds));
  return seconds;
}

void CallLogHost::wait(const Wait& wait, KeyBuffer& buffer) {
  const std::size_t before = buffer.size();
  // Put together before the call, but logged only after it: a wait that ends in an exception
  // leaves no line.
  const std::string given = "wait until " + number(wait.until) + " step " + number(wait.clockStep) + " quiet " +
                            number(wait.quietStep) + (wait.keyEnds ? " key ends" : " keys wait") + " holding " +
                            std::to_string(before);
  inner_.wait(wait, buffer);
  calls_.push_back(given + " -> " + keysAfter(before, buffer));
}

void CallLogHost::startTone(int frequency, double ticks) {
  calls_.push_back("startTone " + std::to_string(frequency) + " " + number(ticks));
  inner_.startTone(frequency, ticks);
}

std::vector<std::string> callsNamed(const std::vector<std::string>& calls, const std::vector<std::string>& names) {
  std::vector<std::string> named;
  for (const std::string& call : calls) {
    // A call without arguments, such as "attach", has no space; find then gives npos and substr
    // takes the whole line.
    const std::string name = call.substr(0, call.find(' '));
    if (std::find(names.begin(), names.end(), name) != names.end()) named.push_back(call);
  }
  return named;
}

}  // namespace zed
