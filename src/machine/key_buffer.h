#pragma once
#include <array>
#include <cstddef>
#include <optional>

#include "machine/keycode.h"

namespace zed {

// The type-ahead buffer: keys wait here in the order typed until a poll takes them.
// Like a PC keyboard buffer it is a ring of 15 places: keys typed while it is full are
// lost, and nothing is allocated as keys come and go.
class KeyBuffer {
 public:
  static constexpr std::size_t capacity = 15;
  bool push(KeyCode key);  // false when the key was dropped
  std::optional<KeyCode> pop();
  bool empty() const { return count_ == 0; }
  // The key in place i, oldest first (i < size()).
  const KeyCode& at(std::size_t i) const { return keys_[(first_ + i) % capacity]; }
  std::size_t size() const { return count_; }
  void clear() { first_ = count_ = 0; }

 private:
  std::array<KeyCode, capacity> keys_;
  std::size_t first_ = 0;  // the place of the oldest key
  std::size_t count_ = 0;
};

}  // namespace zed
