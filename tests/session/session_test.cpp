// A session recorded on one host plays back on the session floor's playback, headless,
// to its end with every checksum matching; cut short, it plays to its last whole entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hosts/headless/headless_host.h"
#include "machine/keycode.h"
#include "session/exit_status.h"
#include "session/playback.h"
#include "session/session.h"

namespace zed {
namespace {

// Level 3, a few steps, ESC and "9": a session that ends by itself.
std::string recordedSession(int& status) {
  HeadlessHost host;
  host.typeKey(1, "1");
  host.typeKey(2, "3");
  for (int i = 0; i < 6; ++i) host.typeKey(4 + i * 0.1, keyRight);
  host.typeKey(8, keyEscape);
  host.typeKey(10, "9");
  // Declared before the session, whose sink appends to it, so it outlives the session.
  std::string bytes;
  auto session = std::make_unique<HostSession>(host, DisplayCard::cga, nullptr, Assists{},
                                               [&bytes](std::string_view b) { bytes += b; });
  const SessionEnd end = session->run();
  EXPECT_EQ(end.error, "");
  status = end.status;
  return bytes;
}

TEST(Session, ARecordedSessionPlaysBackToItsEnd) {
  int status = -1;
  const std::string bytes = recordedSession(status);
  EXPECT_EQ(status, 0);
  struct Case {
    const char* what;
    std::string bytes;
    bool cutShort;
    std::string ending;
  };
  // Half the bytes may end in the middle of an entry. That is no fault: the playback stops with no
  // ending of its own, says it was cut short and still gives the ok status.
  const Case cases[] = {
      {"whole", bytes, false, "ended status 0"},
      {"cut in half", bytes.substr(0, bytes.size() / 2), true, ""},
  };
  for (const Case& c : cases) {
    const RecordingLoad load = recordingFrom(c.bytes, nullptr);
    // The recording is dereferenced below, so a failed load has to stop the test here.
    ASSERT_TRUE(load.recording) << c.what << ": " << load.error;
    EXPECT_GT(recordedSeconds(*load.recording), c.cutShort ? 1.0 : 7.0) << c.what;
    auto playback = std::make_unique<PlaybackSession>(*load.recording, nullptr);
    const PlaybackEnd end = playback->run();
    EXPECT_EQ(end.drift, "") << c.what;
    EXPECT_EQ(end.cutShort, c.cutShort) << c.what;
    EXPECT_EQ(end.ending, c.ending) << c.what;
    EXPECT_EQ(end.status, exitCode(ExitStatus::ok)) << c.what;
    // An empty drift would also come from a playback that compared nothing; this shows that
    // checksums were met and held.
    EXPECT_GT(playback->host().checksumsMatched(), 0u) << c.what;
  }
}

TEST(Session, ARunThatPartsFromItsRecordingEndsWithTheDriftStatus) {
  int status = -1;
  std::string bytes = recordedSession(status);
  // XOR with a value other than zero is sure to change the byte, whatever it was.
  bytes.back() = static_cast<char>(bytes.back() ^ 0x5a);  // the end's state checksum
  const RecordingLoad load = recordingFrom(bytes, nullptr);
  // The changed byte does not hinder loading; the difference comes out only when the playback
  // reaches it.
  ASSERT_TRUE(load.recording) << load.error;
  auto playback = std::make_unique<PlaybackSession>(*load.recording, nullptr);
  const PlaybackEnd end = playback->run();
  EXPECT_NE(end.drift, "");
  EXPECT_EQ(end.status, exitCode(ExitStatus::drift));
}

TEST(Session, ABadRecordingFileIsNamedInItsRefusal) {
  struct Case {
    std::string path;
    std::string error;
  };
  // /dev/zero has no end, so only the size limit stops the reading: 67108864 is 64 times 1024
  // times 1024. /dev/null can be read but gives no bytes, hence a refusal of another kind.
  const Case cases[] = {
      {"/no/such.zrec", "cannot read the recording /no/such.zrec: No such file or directory"},
      {"/dev/zero", "cannot read the recording /dev/zero: the file is larger than 67108864 bytes"},
      {"/dev/null", "cannot play /dev/null: the file is empty"},
  };
  for (const Case& c : cases) {
    const RecordingLoad load = loadRecording(c.path, nullptr);
    EXPECT_FALSE(load.recording) << c.path;
    // Finding the text at position 0 makes this a test of the beginning only; the message may go
    // on after it.
    EXPECT_EQ(load.error.rfind(c.error, 0), 0u) << load.error;
  }
}

}  // namespace
}  // namespace zed
