// libFuzzer target: the real program on the headless host, played with arbitrary key
// streams at arbitrary times for up to several virtual minutes. Besides the
// sanitizers it checks, all along the run: the cursor stays in its range, the score
// never goes negative, the clock and the target stay sound while the loop polls, the
// key buffer never holds more than it can, and every game leaves the map without a
// cross or a disc on it.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz/fresh_game_screen.h"
#include "fuzz/key_script.h"
#include "shell/startup.h"

namespace {

using namespace zed;

[[noreturn]] void fail(const HeadlessHost& host, const std::string& what) {
  std::fprintf(stderr, "\n*** invariant broken at %.3f virtual s: %s\n", host.now(), what.c_str());
  std::abort();
}

void checkSearchPoll(const HeadlessHost& host, const Program& p) {
  const GameState& g = p.game;
  if (g.cursor.x < 331 || g.cursor.x > 739 || g.cursor.y < 5071 || g.cursor.y > 5369)
    fail(host, "cursor out of range at " + std::to_string(g.cursor.x) + "," + std::to_string(g.cursor.y));
  if (g.score < 0) fail(host, "negative score " + std::to_string(g.score));
  if (g.timeLeft < 0 || g.timeLeft > 150) fail(host, "polling with timeLeft " + std::to_string(g.timeLeft));
  if (g.level < 1 || g.level > 10) fail(host, "playing level " + std::to_string(g.level));
  if (g.targetIndex < 1 || g.targetIndex > g.placeCount || !(p.map.places.point(g.targetIndex) == g.target))
    fail(host, "target " + std::to_string(g.targetIndex) + " is not a place in play");
}

void checkGameEnd(const HeadlessHost& host, const Program& p, fuzz::FreshGameScreen& fresh) {
  const GameState& g = p.game;
  if (!(g.escapeFlag == 1 || (g.escapeFlag == 0 && g.timeLeft == -1)))
    fail(host, "game ended with escapeFlag " + std::to_string(g.escapeFlag) + " and timeLeft " +
                   std::to_string(g.timeLeft));
  if (g.score < 0) fail(host, "negative score " + std::to_string(g.score));
  if (auto difference = fresh.firstDifference(p)) fail(host, "after the game: " + *difference);
}

// One fresh-screen checker per display card, kept across runs.
fuzz::FreshGameScreen& freshScreenFor(DisplayCard display) {
  static std::map<DisplayCard, fuzz::FreshGameScreen> checkers;
  auto found = checkers.find(display);
  if (found == checkers.end()) found = checkers.try_emplace(display, display).first;
  return found->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::KeyScript script = fuzz::decodeKeyScript(data, size);
  HeadlessHost host(script.options);
  Screen screen(host);
  Program program(screen);
  fuzz::FreshGameScreen& fresh = freshScreenFor(script.options.display);

  for (const auto& [at, key] : script.keys) host.typeKey(at, key);
  host.onPoll([&](KeyBuffer& buffer) {
    // The buffer the host fills is the screen's own.
    if (buffer.size() > KeyBuffer::capacity) fail(host, std::to_string(buffer.size()) + " keys waiting");
  });
  long searchPolls = 0, gamesChecked = 0;
  program.hooks.searchPoll = [&](const Program& p) {
    ++searchPolls;
    checkSearchPoll(host, p);
  };
  program.hooks.gameEnded = [&](const Program& p) {
    ++gamesChecked;
    checkGameEnd(host, p, fresh);
  };

  const char* ending = "stopped";
  try {
    const int status = runProgram(program);
    if (status != 0) fail(host, "the program ended with status " + std::to_string(status));
    ending = "ended by itself";
  } catch (const RunStopped&) {
    // The input is used up; the program was still running.
  }
  // ZEDIVIDUD_FUZZ_TRACE=1 tells what a run covered, to check that an input does what
  // it was made for.
  if (const char* trace = std::getenv("ZEDIVIDUD_FUZZ_TRACE"); trace && *trace == '1')
    std::fprintf(stderr,
                 "run %s at %.3f virtual s: %zu keys, %ld search polls, %ld games checked, %zu tones; "
                 "%zu key polls, %zu clock reads, %zu idle waits\n",
                 ending, host.now(), script.keys.size(), searchPolls, gamesChecked, host.tones().size(),
                 host.keyPolls(), host.clockReads(), host.idles());
  return 0;
}
