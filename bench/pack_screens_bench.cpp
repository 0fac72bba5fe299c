// How long the loading screen and a game screen take, on the built-in map and on the
// pack named by ZEDIVIDUD_BENCH_PACK (bench/map_pack.sh makes the largest the format
// allows): the CPU time (the benchmark's time), the time the window and the page let
// pass for their drawing pace (counter paced_s: drawingPace for every paced change of
// the display, counted with their own rule, hosts/common/view/drawing_pace.h) and the
// headless host's virtual time (counter virtual_s).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "game/game_screen.h"
#include "game/program.h"
#include "hosts/common/view/drawing_pace.h"
#include "hosts/headless/headless_host.h"
#include "machine/screen.h"
#include "mapdata/map_pack.h"
#include "shell/startup.h"

namespace {

using namespace zed;

const MapPack* benchPack() {
  static const std::optional<MapPack> pack = [] {
    const char* path = std::getenv("ZEDIVIDUD_BENCH_PACK");
    std::ifstream in(path ? path : "", std::ios::binary);
    return parseMapPack(std::string(std::istreambuf_iterator<char>(in), {})).pack;
  }();
  return pack ? &*pack : nullptr;
}

// The headless host that also adds up the pace a window or page would let pass.
class PacedHost : public HeadlessHost {
 public:
  PacedHost() : HeadlessHost(HeadlessOptions{}) {}
  void displayChanged() override { paced += paceOnDrawing(pace_); }
  double timeOfDay() override {
    paceOnOther(pace_);
    return HeadlessHost::timeOfDay();
  }
  void collectKeys(KeyBuffer& buffer) override {
    HeadlessHost::collectKeys(buffer);
    if (buffer.empty()) {
      paced += paceOnEmptyPoll(pace_);
    } else {
      paceOnOther(pace_);
    }
  }
  double paced = 0;

 private:
  DrawingPace pace_;
};

enum class Part { loading, game };

void screenTime(benchmark::State& state, bool onPack, Part part) {
  const MapPack* pack = onPack ? benchPack() : nullptr;
  if (onPack && !pack) {
    state.SkipWithError("ZEDIVIDUD_BENCH_PACK names no good map pack");
    return;
  }
  double paced = 0, virtualSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PacedHost host;
    Screen screen(host);
    Program program(screen);
    program.pack = pack;
    startUp(program);
    if (part == Part::game) showLoadingScreen(program);
    host.paced = 0;
    const double before = host.elapsed();
    state.ResumeTiming();
    if (part == Part::loading) {
      showLoadingScreen(program);
    } else {
      drawGameScreen(program, 10);
    }
    state.PauseTiming();
    paced = host.paced;
    virtualSeconds = host.elapsed() - before;
    benchmark::DoNotOptimize(screen.display().pixels.data());
    state.ResumeTiming();
  }
  state.counters["paced_s"] = paced;
  state.counters["virtual_s"] = virtualSeconds;
}

BENCHMARK_CAPTURE(screenTime, loading_builtin, false, Part::loading)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(screenTime, loading_pack, true, Part::loading)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(screenTime, game_builtin, false, Part::game)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(screenTime, game_pack, true, Part::game)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
