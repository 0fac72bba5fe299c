/*
 * Drains the waiting keys even when the game's buffer refuses some.
 */
#include "hosts/common/keys/pending_keys.h"

namespace zed {

void PendingKeys::deliverTo(KeyBuffer& buffer) {
  while (std::optional<KeyCode> key = keys_.pop()) buffer.push(std::move(*key));
}

}  // namespace zed
