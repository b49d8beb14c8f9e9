// The pictures with the curves, the energy flow and in 3-D, beside the plain 2-D picture, at
// the largest view range; and the curves and the flow grid on their own.
#include <benchmark/benchmark.h>

#include "picture/curves.h"
#include "picture/energy_flow.h"
#include "picture/headless_screen.h"
#include "picture/picture.h"
#include "picture/picture_3d.h"

namespace {

platform::NullBackend backend;

// A 640 x 480 headless screen at range 4 with the given display switches and its first picture.
void StartScreen(bool show3D, bool curves, bool flow) {
  testing_support::StartDrawingArea(backend, 640, 480, 4);
  testing_support::SetDisplay(show3D, curves, flow);
  field::DrawPicture();
}

void Picture(benchmark::State& state, bool show3D, bool curves, bool flow) {
  StartScreen(show3D, curves, flow);
  for (auto _ : state) field::RedrawStep();
  platform::CloseGraph();
}

void BM_Picture2DPlainRange4(benchmark::State& state) { Picture(state, false, false, false); }
void BM_Picture2DCurvesAndFlowRange4(benchmark::State& state) { Picture(state, false, true, true); }
void BM_Picture3DRange4(benchmark::State& state) { Picture(state, true, false, false); }
void BM_Picture3DCurvesRange4(benchmark::State& state) { Picture(state, true, true, false); }

void BM_CurvesPlaneRange4(benchmark::State& state) {
  StartScreen(false, true, false);
  for (auto _ : state) {
    field::DrawECurve();
    field::DrawBCurve();
  }
  platform::CloseGraph();
}

void BM_EnergyFlowGrid(benchmark::State& state) {
  StartScreen(false, false, true);
  for (auto _ : state) field::DrawEnergyFlow();
  platform::CloseGraph();
}

void BM_Frame3D(benchmark::State& state) {
  StartScreen(true, false, false);
  for (auto _ : state) field::DrawFrame3D();
  platform::CloseGraph();
}

}  // namespace

BENCHMARK(BM_Picture2DPlainRange4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Picture2DCurvesAndFlowRange4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Picture3DRange4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Picture3DCurvesRange4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvesPlaneRange4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnergyFlowGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame3D)->Unit(benchmark::kMillisecond);
