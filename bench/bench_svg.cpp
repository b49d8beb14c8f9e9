// Vector pictures: one picture step recorded into a vector picture and written as an SVG
// document, in 2-D with the curves and the energy flow and in 3-D, at the largest view range.
#include <benchmark/benchmark.h>

#include "formats/svg_picture.h"
#include "graphics/vector_target.h"
#include "picture/headless_screen.h"
#include "picture/picture.h"

namespace {

platform::NullBackend backend;

void SvgOfStep(benchmark::State& state, bool show3D, bool curves, bool flow) {
  testing_support::StartDrawingArea(backend, 640, 480, 4);
  testing_support::SetDisplay(show3D, curves, flow);
  field::DrawPicture();
  platform::SvgFrame frame;
  frame.colours = platform::PaperColours(false);
  std::size_t bytes = 0;
  for (auto _ : state) {
    platform::SvgPicture svg;
    platform::SetVectorTarget(&svg);
    field::RedrawStep();
    platform::SetVectorTarget(nullptr);
    const std::string document = svg.Svg(frame);
    bytes = document.size();
    benchmark::DoNotOptimize(document.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  platform::CloseGraph();
}

void BM_SvgStep2DCurvesAndFlowRange4(benchmark::State& state) {
  SvgOfStep(state, false, true, true);
}
void BM_SvgStep3DRange4(benchmark::State& state) { SvgOfStep(state, true, false, false); }

}  // namespace

BENCHMARK(BM_SvgStep2DCurvesAndFlowRange4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgStep3DRange4)->Unit(benchmark::kMillisecond);
