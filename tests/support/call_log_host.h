#pragma once
// A Host around another that writes down every call it receives, with what it was
// given and what it answered, so that a test can compare what two runs asked of a host.
#include <string>
#include <vector>

#include "machine/host.h"

namespace zed {

class CallLogHost : public Host {
 public:
  explicit CallLogHost(Host& inner) : inner_(inner) {}

  // One line a call: its name, what it was given, and "->" what it answered.
  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

  DisplayCard displayCard() const override;
  void attach(const Framebuffer& display) override;
  void displayChanged() override;
  double timeOfDay() override;
  void collectKeys(KeyBuffer& buffer) override;
  double elapsed() override;
  void wait(const Wait& wait, KeyBuffer& buffer) override;
  void startTone(int frequency, double ticks) override;

 private:
  Host& inner_;
  mutable std::vector<std::string> calls_;  // displayCard is a const call, logged too
};

// The lines of `calls` whose call is one of `names` (the first word of each line).
std::vector<std::string> callsNamed(const std::vector<std::string>& calls, const std::vector<std::string>& names);

}  // namespace zed
