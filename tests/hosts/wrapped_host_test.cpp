// A host wrapped by the recording host sees every call the program makes, as it was
// made; a presenter behind the playback host is shown and sounded as the recorded run
// was. Timed waits with keys pending are among them: a wrapper that turned one into a
// wait a key ends would have the window spin through it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/recording/playback_host.h"
#include "hosts/common/recording/recording_format.h"
#include "hosts/common/recording/recording_host.h"
#include "hosts/headless/headless_host.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "shell/startup.h"
#include "support/call_log_host.h"

namespace zed {
namespace {

struct Session {
  const char* name;
  DisplayCard display;
  std::vector<std::pair<double, KeyCode>> keys;
  double stopAt;
};

std::vector<std::pair<double, KeyCode>> gameKeys() {
  // Level 1, steering, F1 with keys typed during its blinks, then keys all through the
  // time's-up screen's waits, and "9" at the title screen.
  std::vector<std::pair<double, KeyCode>> keys = {{1, "1"},   {2, "1"},   {4, keyRight}, {4.1, keyRight}, {6, keyUp},
                                                  {7, keyF1}, {7.1, "a"}, {7.35, "b"},   {8.2, "c"}};
  for (double at = 150; at < 168; at += 0.45) keys.emplace_back(at, "z");
  keys.emplace_back(175, "9");
  return keys;
}

const std::vector<Session>& sessions() {
  static const std::vector<Session> all = {
      {"a game on the colour card", DisplayCard::cga, gameKeys(), 200},
      {"a game on the monochrome card", DisplayCard::hercules, gameKeys(), 200},
      // The driver message waits 10 s with keys pending, then ends the program.
      {"the driver message", DisplayCard::text, {{1, "a"}, {2, "b"}, {4, "c"}}, 20},
  };
  return all;
}

HeadlessHost makeHost(const Session& session) {
  HeadlessOptions options;
  options.display = session.display;
  options.startTimeOfDay = 15 * 3600 + 0.7;
  HeadlessHost host(options);
  for (const auto& [at, key] : session.keys) host.typeKey(at, key);
  host.stopAt(session.stopAt);
  return host;
}

// Runs the program on `host` to its end (each session ends before its stop), and then
// `ended`, with the exit status, while the display is still there.
void run(
    Host& host, const std::function<void(int)>& ended = [](int) {}) {
  auto screen = std::make_unique<Screen>(host);
  auto program = std::make_unique<Program>(*screen);
  ended(runProgram(*program));
}

// The calls the program makes of a bare host. The recording host reads the clock once
// for its header before the program starts: this run reads it too, to stay in step.
std::vector<std::string> unwrappedCalls(const Session& session) {
  HeadlessHost host = makeHost(session);
  CallLogHost log(host);
  host.timeOfDay();
  run(log);
  return log.calls();
}

struct RecordedRun {
  std::vector<std::string> calls;  // what the host behind the recorder received
  std::string bytes;
};

RecordedRun recordedCalls(const Session& session) {
  HeadlessHost host = makeHost(session);
  CallLogHost log(host);
  RecordedRun recorded;
  RecordingHost recorder(log, session.display, [&](std::string_view bytes) { recorded.bytes += bytes; });
  log.clear();  // the header's clock reading
  run(recorder, [&](int status) { recorder.finish(RunEnd::program, status); });
  recorded.calls = log.calls();
  return recorded;
}

// The same call in both logs. The recording host gives the program the elapsed time in
// whole microseconds, so the end of a tone's wait, and the elapsed time the host reads
// after it, may differ by a microsecond.
bool sameCall(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::istringstream aWords(a), bWords(b);
  std::string aWord, bWord;
  while (aWords >> aWord) {
    if (!(bWords >> bWord)) return false;
    if (aWord == bWord) continue;
    if (aWord.find('.') == std::string::npos || bWord.find('.') == std::string::npos) return false;
    if (std::fabs(std::stod(aWord) - std::stod(bWord)) > 1.5e-6) return false;
  }
  return !(bWords >> bWord);
}

// "" when the logs hold the same calls, else where they first differ.
std::string difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (!sameCall(a[i], b[i])) return "call " + std::to_string(i) + ": " + a[i] + " | " + b[i];
  if (a.size() != b.size()) return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  return "";
}

TEST(WrappedHost, TheRecordingHostPassesOnEveryCallAsTheProgramMadeIt) {
  for (const Session& session : sessions()) {
    const std::vector<std::string> bare = unwrappedCalls(session);
    const RecordedRun recorded = recordedCalls(session);
    EXPECT_EQ(difference(recorded.calls, bare), "") << session.name;
    // The timed waits were made with keys pending, and no key ended them.
    std::size_t pendingTimedWaits = 0;
    for (const std::string& call : bare)
      if (call.find(" keys wait holding ") != std::string::npos && call.find(" holding 0 ") == std::string::npos)
        ++pendingTimedWaits;
    EXPECT_GT(pendingTimedWaits, 0u) << session.name;
  }
}

TEST(WrappedHost, APresenterBehindThePlaybackIsShownAndSoundedAsTheRecordedRunWas) {
  const std::vector<std::string> shown = {"displayCard", "attach", "displayChanged", "startTone"};
  for (const Session& session : sessions()) {
    const std::vector<std::string> bare = callsNamed(unwrappedCalls(session), shown);
    const RecordedRun recorded = recordedCalls(session);
    const RecordingRead read = readRecording(recorded.bytes);
    ASSERT_TRUE(read.recording) << session.name << ": " << read.error;
    HeadlessHost presenterHost;
    CallLogHost presenter(presenterHost);
    PlaybackHost playback(*read.recording, &presenter);
    run(playback, [&](int status) { EXPECT_EQ(playback.checkEnd(RunEnd::program, status), "") << session.name; });
    // The presenter is not asked for the card: the recording's is the one played.
    const std::vector<std::string> played = callsNamed(presenter.calls(), shown);
    std::vector<std::string> expected;
    for (const std::string& call : bare)
      if (call.rfind("displayCard", 0) != 0) expected.push_back(call);
    EXPECT_EQ(difference(played, expected), "") << session.name;
  }
}

}  // namespace
}  // namespace zed
