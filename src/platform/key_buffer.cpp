/*
 * A first-in, first-out queue of keys.
 */
#include "key_buffer.h"

namespace zed {

bool KeyBuffer::push(KeyCode key) {
  // Empty keys are refused because Screen::pollKey returns an empty KeyCode when nothing waits.
  if (key.empty() || keys_.size() >= capacity) return false;
  keys_.push_back(std::move(key));
  return true;
}

std::optional<KeyCode> KeyBuffer::pop() {
  if (keys_.empty()) return std::nullopt;
  KeyCode key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace zed
