// The keys a window or a page takes between the game's polls: they reach the game in
// the order typed, and no more of them than a keyboard buffer holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/keys/pending_keys.h"

namespace zed {
namespace {

std::vector<KeyCode> drain(KeyBuffer& buffer) {
  std::vector<KeyCode> keys;
  while (std::optional<KeyCode> key = buffer.pop()) keys.push_back(*key);
  return keys;
}

KeyCode letter(int i) { return KeyCode(1, static_cast<char>('a' + i)); }

TEST(PendingKeys, ReachTheGameInTheOrderTypedAndOnlyOnce) {
  PendingKeys pending;
  pending.add(keyUp);
  pending.add("5");
  pending.add(keyEscape);
  KeyBuffer buffer;
  pending.deliverTo(buffer);
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(drain(buffer), (std::vector<KeyCode>{keyUp, "5", keyEscape}));
  pending.deliverTo(buffer);
  EXPECT_TRUE(buffer.empty());
}

TEST(PendingKeys, KeysBeyondAFullKeyboardBufferAreLost) {
  PendingKeys pending;
  std::vector<KeyCode> typed;
  for (int i = 0; i < 20; ++i) {
    typed.push_back(letter(i));
    pending.add(letter(i));
  }
  KeyBuffer buffer;
  pending.deliverTo(buffer);
  typed.resize(KeyBuffer::capacity);
  EXPECT_EQ(drain(buffer), typed);

  // Once delivered, there is room again.
  pending.add("x");
  pending.deliverTo(buffer);
  EXPECT_EQ(drain(buffer), std::vector<KeyCode>{"x"});
}

TEST(PendingKeys, TheGamesBufferKeepsWhatItHasRoomFor) {
  KeyBuffer buffer;
  for (std::size_t i = 0; i + 2 < KeyBuffer::capacity; ++i) buffer.push("o");
  PendingKeys pending;
  for (int i = 0; i < 4; ++i) pending.add(letter(i));
  pending.deliverTo(buffer);
  EXPECT_TRUE(pending.empty());
  const std::vector<KeyCode> keys = drain(buffer);
  ASSERT_EQ(keys.size(), KeyBuffer::capacity);
  EXPECT_EQ(keys[KeyBuffer::capacity - 2], letter(0));
  EXPECT_EQ(keys[KeyBuffer::capacity - 1], letter(1));
}

}  // namespace
}  // namespace zed
