#pragma once
#include <cstddef>
#include <deque>
#include <optional>

#include "keycode.h"

namespace zed {

// The type-ahead buffer: keys wait here in the order typed until a poll takes them.
// Like a PC keyboard buffer it holds 15 keys; keys typed while it is full are lost.
class KeyBuffer {
 public:
  static constexpr std::size_t capacity = 15;
  bool push(KeyCode key);  // false when the key was dropped
  std::optional<KeyCode> pop();
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void clear() { keys_.clear(); }

 private:
  std::deque<KeyCode> keys_;
};

}  // namespace zed
