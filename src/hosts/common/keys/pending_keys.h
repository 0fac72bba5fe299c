#pragma once
// Keys a host has seen that the game has not polled for yet: a window or a page takes
// key presses whenever its events arrive, and hands them to the game's type-ahead
// buffer at the game's next key poll, clock read or wait.
#include "machine/key_buffer.h"
#include "machine/keycode.h"

namespace zed {

class PendingKeys {
 public:
  // Keeps the key unless as many keys wait as the type-ahead buffer holds: like a full
  // keyboard buffer, the keys beyond are lost.
  void add(KeyCode key) { keys_.push(std::move(key)); }
  // Moves every waiting key, oldest first, into the game's buffer, which keeps those
  // it has room for.
  void deliverTo(KeyBuffer& buffer);
  bool empty() const { return keys_.empty(); }

 private:
  KeyBuffer keys_;
};

}  // namespace zed
