// The cost of drawing the window's or page's pixels from the picture: a whole frame at
// 1920x1440 (the 640x200 picture at 4:3, rows 7.2 output rows high) in the plain look
// and with the picture tube's, and the band a one-row change redraws. A frame in which
// nothing changed costs nothing: the hosts draw only the rows that changed.
#include <benchmark/benchmark.h>

#include "hosts/common/view/view_render.h"

namespace {

using namespace zed;

Picture busyPicture() {
  Picture p{640, 200, std::vector<std::uint8_t>(640 * 200)};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x)
      p.lit[static_cast<std::size_t>(y) * 640 + x] = (y % 16 < 9 && (x * 7 + y * 3) % 11 < 4) || x % 97 == 0 ? 1 : 0;
  return p;
}

void wholeFrame(benchmark::State& state, Look look) {
  const Picture picture = busyPicture();
  const ViewLayout layout = layoutView({640, 200}, Aspect::fourThree, {1920, 1440});
  ViewPixels out;
  for (auto _ : state) {
    renderView(picture, {0xFFFFFF, 0}, PixelOrder::xrgb, layout, out, look);
    benchmark::DoNotOptimize(out.words.data());
  }
}

void oneRowChanged(benchmark::State& state, Look look) {
  const Picture picture = busyPicture();
  const ViewLayout layout = layoutView({640, 200}, Aspect::fourThree, {1920, 1440});
  ViewPixels out;
  renderView(picture, {0xFFFFFF, 0}, PixelOrder::xrgb, layout, out, look);
  const RowSpan band = outputRowsToRedraw(layout, look, {100, 100});
  for (auto _ : state) {
    renderViewRows(picture, {0xFFFFFF, 0}, PixelOrder::xrgb, layout, band, out, look);
    benchmark::DoNotOptimize(out.words.data());
  }
}

BENCHMARK_CAPTURE(wholeFrame, plain, Look{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeFrame, amber, Look{Monitor::amber, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeFrame, crt, Look{Monitor::white, true})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oneRowChanged, plain, Look{})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(oneRowChanged, crt, Look{Monitor::white, true})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
