// Map packs, in-process: reading and checking a pack (the far-enough check alone too),
// start-up to the title screen with it, and the cost of choosing the next place at
// level 10, on the pack and on the built-in map. The pack is the file named by
// ZEDIVIDUD_BENCH_PACK (bench/map_pack.sh makes one of 20,000 places and 10,000 outline
// points).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "game/program.h"
#include "game/target_selection.h"
#include "hosts/headless/headless_host.h"
#include "machine/screen.h"
#include "mapdata/map_pack.h"
#include "run_to_title.h"
#include "shell/startup.h"

namespace {

using namespace zed;

const std::string& packBytes() {
  static const std::string bytes = [] {
    const char* path = std::getenv("ZEDIVIDUD_BENCH_PACK");
    std::ifstream in(path ? path : "", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

const MapPack* bigPack(benchmark::State& state) {
  static const std::optional<MapPack> pack = parseMapPack(packBytes()).pack;
  if (!pack) state.SkipWithError("ZEDIVIDUD_BENCH_PACK names no good map pack");
  return pack ? &*pack : nullptr;
}

void readPack(benchmark::State& state) {
  if (!bigPack(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(parseMapPack(packBytes()));
}

void farEnoughCheck(benchmark::State& state) {
  const MapPack* pack = bigPack(state);
  if (!pack) return;
  for (auto _ : state) benchmark::DoNotOptimize(findStuckLevel(*pack));
}

// Reading the file's bytes into a pack, then the program up to its title screen.
void packToTitle(benchmark::State& state) {
  if (!bigPack(state)) return;
  for (auto _ : state) {
    const PackResult read = parseMapPack(packBytes());
    HeadlessHost host(HeadlessOptions{});
    Screen screen(host);
    Program program(screen);
    program.pack = &*read.pack;
    if (!bench::runToTitle(host, program)) state.SkipWithError("the program ended before its title screen");
    benchmark::DoNotOptimize(screen.display().pixels.data());
  }
}

// One chooseNextPlace at level 10: the drawing of candidates, the name and the tones.
void nextPlace(benchmark::State& state, bool onPack) {
  const MapPack* pack = onPack ? bigPack(state) : nullptr;
  if (onPack && !pack) return;
  HeadlessHost host(HeadlessOptions{});
  Screen screen(host);
  Program program(screen);
  program.pack = pack;
  startUp(program);
  showLoadingScreen(program);
  program.game.level = 10;
  startGame(program);
  for (auto _ : state) chooseNextPlace(program);
  benchmark::DoNotOptimize(program.game.targetIndex);
}

BENCHMARK(readPack)->Unit(benchmark::kMillisecond);
BENCHMARK(farEnoughCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(packToTitle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextPlace, builtin, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(nextPlace, pack, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
