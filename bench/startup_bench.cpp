// Start-up to the title screen, in-process: choosing the mode, building the sprites,
// the whole loading screen (reading, converting and drawing the map data) and the
// title screen up to its first key poll. Process start and exit are not included.
#include <benchmark/benchmark.h>

#include "game/program.h"
#include "hosts/headless/headless_host.h"
#include "machine/screen.h"
#include "run_to_title.h"

namespace {

using namespace zed;

void startUpToTitle(benchmark::State& state, DisplayCard display) {
  HeadlessOptions options;
  options.display = display;
  for (auto _ : state) {
    HeadlessHost host(options);
    Screen screen(host);
    Program program(screen);
    if (!bench::runToTitle(host, program)) state.SkipWithError("the program ended before its title screen");
    benchmark::DoNotOptimize(screen.display().pixels.data());
  }
}

BENCHMARK_CAPTURE(startUpToTitle, cga, DisplayCard::cga)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUpToTitle, hercules, DisplayCard::hercules)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
