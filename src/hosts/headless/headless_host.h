#pragma once
// A virtual machine behind Screen for tests and tools (see HeadlessMachine): the Host
// that Screen talks to, handing every call to the machine.
#include <functional>
#include <optional>
#include <vector>

#include "hosts/headless/headless_machine.h"
#include "machine/host.h"

namespace zed {

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessOptions options = {}) : machine_(options) {}

  // The key arrives in the type-ahead buffer once the virtual clock reaches `at`.
  void typeKey(double at, KeyCode key) { machine_.typeKey(at, std::move(key)); }
  // The key arrives at `at`, then again at each of its repeats, as held down.
  void holdKey(double at, KeyCode key, KeyRepeats repeats) { machine_.holdKey(at, std::move(key), repeats); }
  // Runs `action` once, as soon as the virtual clock reaches `at` (in time order,
  // after the keys due by then have arrived).
  void at(double at, std::function<void()> action) { machine_.at(at, std::move(action)); }
  // From now on, throw RunStopped once the virtual clock reaches `at`.
  void stopAt(double at) { machine_.stopAt(at); }
  // Called on every key poll after the keys due have arrived, with the buffer.
  void onPoll(std::function<void(KeyBuffer&)> hook) { machine_.onPoll(std::move(hook)); }
  // Called as each tone starts.
  void onTone(std::function<void(const ToneRecord&)> hook) { machine_.onTone(std::move(hook)); }

  const std::vector<ToneRecord>& tones() const { return machine_.tones(); }
  const Framebuffer& display() const { return machine_.display(); }
  double now() const { return machine_.now(); }
  const HeadlessOptions& options() const { return machine_.options(); }
  std::size_t clockReads() const { return machine_.clockReads(); }
  std::size_t keyPolls() const { return machine_.keyPolls(); }
  std::size_t idles() const { return machine_.idles(); }  // calls of idleUntil

  // Host
  bool offersMode(int mode) const override { return machine_.offersMode(mode); }
  void attach(const Framebuffer& display) override { machine_.attach(display); }
  double timeOfDay() override { return machine_.timeOfDay(); }
  void collectKeys(KeyBuffer& buffer) override { machine_.collectKeys(buffer); }
  double elapsed() override { return machine_.elapsed(); }
  void waitUntil(double until, KeyBuffer& buffer) override { machine_.waitUntil(until, buffer); }
  void startTone(int frequency, double ticks, double seconds) override {
    machine_.startTone(frequency, ticks, seconds);
  }
  void idleUntil(std::optional<double> clockStep, KeyBuffer& buffer) override {
    machine_.idleUntil(clockStep, buffer);
  }

 private:
  HeadlessMachine machine_;
};

}  // namespace zed
