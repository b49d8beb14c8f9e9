// Speed of the drawing operations the pictures lean on: field lines drawn pixel by pixel as
// short line pieces, flood fills of large faces, text and screen-block saves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "graphics/graph.h"
#include "machine/backend.h"
#include "machine/display.h"

namespace {

using namespace platform;

void StartVga() {
  static NullBackend backend;
  SetBackend(&backend);
  SetAdapter(Adapter::Vga);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  SetViewPort(1, 22, 638, 457, true);
}

// A field line: a few thousand line pieces of one or two pixels along a curve.
void BM_FieldLinePieces(benchmark::State& state) {
  StartVga();
  const bool xorMode = state.range(0) != 0;
  SetWriteMode(xorMode ? XORPut : CopyPut);
  int pixels = 0;
  for (auto _ : state) {
    int px = 318, py = 217;
    MoveTo(static_cast<int16_t>(px), static_cast<int16_t>(py));
    for (int i = 1; i < 4000; ++i) {
      const double a = i * 0.0016;
      const int x = 318 + static_cast<int>(300 * std::sin(a) * std::cos(3 * a));
      const int y = 217 + static_cast<int>(200 * std::sin(a) * std::sin(2 * a));
      LineTo(static_cast<int16_t>(x), static_cast<int16_t>(y));
      pixels += std::max(std::abs(x - px), std::abs(y - py)) + 1;
      px = x;
      py = y;
    }
  }
  SetWriteMode(CopyPut);
  state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FieldLinePieces)->Arg(0)->Arg(1);

void BM_FloodFillDrawingArea(benchmark::State& state) {
  StartVga();
  int colour = 1;
  for (auto _ : state) {
    SetFillStyle(state.range(0) ? CloseDotFill : SolidFill, static_cast<uint16_t>(colour));
    FloodFill(300, 200, 15);
    colour = colour % 14 + 1;
  }
}
BENCHMARK(BM_FloodFillDrawingArea)->Arg(0)->Arg(1);

void BM_TextLine(benchmark::State& state) {
  StartVga();
  for (auto _ : state) OutTextXY(4, 4, "Strahlung des Hertzschen Dipols  -  Taste druecken");
}
BENCHMARK(BM_TextLine);

void BM_SaveAndRestoreMenuBlock(benchmark::State& state) {
  StartVga();
  std::vector<uint8_t> block(ImageSize(0, 0, 199, 180));
  for (auto _ : state) {
    GetImage(0, 0, 199, 180, block.data());
    PutImage(0, 0, block.data(), CopyPut);
  }
}
BENCHMARK(BM_SaveAndRestoreMenuBlock);

void BM_RenderRgb(benchmark::State& state) {
  StartVga();
  std::vector<uint32_t> rgb;
  for (auto _ : state) {
    RenderRgb(rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_RenderRgb);

}  // namespace
