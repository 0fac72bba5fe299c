/*
 * Adds keys behind the newest and takes the oldest, wrapping both places round the ring.
 */
#include "machine/key_buffer.h"

namespace zed {

bool KeyBuffer::push(KeyCode key) {
  if (key.empty() || count_ >= capacity) return false;
  // With first_ 13 and count_ 4, the key goes to place 2.
  keys_[(first_ + count_) % capacity] = std::move(key);
  ++count_;
  return true;
}

std::optional<KeyCode> KeyBuffer::pop() {
  if (count_ == 0) return std::nullopt;
  KeyCode key = std::move(keys_[first_]);
  first_ = (first_ + 1) % capacity;
  --count_;
  return key;
}

}  // namespace zed
