// The cost of the field and of one picture: a single DipoleField call, and NextStep in the plane,
// in the half plane and in 3-D at the view ranges 1 and 4 and several instants, traced on one
// thread and on all, with the number of field evaluations per picture and the ratio of the
// picture's time to the time of its evaluations on one thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "field/dipole_field.h"
#include "field/start_points.h"
#include "field/tracing_threads.h"
#include "picture/field_line.h"
#include "picture/headless_screen.h"
#include "picture/picture.h"
#include "picture/picture_3d.h"

namespace {

using field::real;

platform::NullBackend backend;

// Points spread over the picture so that no call repeats the one before.
constexpr real probeX[] = {100, 37.5L, -210, 640.25L, 15, -1100, 333, 7.75L};
constexpr real probeY[] = {0, -12.5L, 95, 400, -3, 250.5L, -800, 60};

void BM_DipoleField(benchmark::State& state) {
  real m, ex, ey, t = 1.7e-7L;
  unsigned i = 0;
  for (auto _ : state) {
    field::DipoleField(t, probeX[i & 7], probeY[i & 7], m, ex, ey);
    benchmark::DoNotOptimize(ey);
    ++i;
  }
}

// Nanoseconds of one DipoleField call, measured once over a million calls.
double NanosecondsPerEvaluation() {
  static const double ns = [] {
    real m, ex, ey, sum = 0;
    const auto start = std::chrono::steady_clock::now();
    constexpr int calls = 1000000;
    for (int i = 0; i < calls; ++i) {
      field::DipoleField(1.7e-7L, probeX[i & 7], probeY[i & 7], m, ex, ey);
      sum += ey;
    }
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::nano>(end - start).count() / calls;
  }();
  return ns;
}

// One picture by NextStep at the instant k time steps after 0.
void BM_NextStep(benchmark::State& state, bool spatial, bool half = false) {
  const auto range = static_cast<int16_t>(state.range(0));
  const auto k = static_cast<int>(state.range(1));
  const auto threads = static_cast<int>(state.range(2));
  field::SetTracingThreads(threads);
  testing_support::StartDrawingArea(backend, 640, 480, range);
  testing_support::SetDisplay(spatial, false, false);
  testing_support::SetHalfPlane(half);
  field::DrawPicture();
  const real step = state::settings.timeStep;
  uint64_t evaluations = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    state::settings.simTime = (k - 1) * step;
    const uint64_t before = field::FieldEvaluations();
    field::NextStep();
    evaluations += field::FieldEvaluations() - before;
  }
  const auto end = std::chrono::steady_clock::now();
  const double perPicture = static_cast<double>(evaluations) / state.iterations();
  const double ns =
      std::chrono::duration<double, std::nano>(end - start).count() / state.iterations();
  state.counters["evaluations"] = perPicture;
  state.counters["lines"] = static_cast<double>(field::pictureLines.lines.size());
  state.counters["ratio"] = ns / (perPicture * NanosecondsPerEvaluation());
  state.counters["threads"] = field::TracingThreads();
  field::SetTracingThreads(0);
  platform::CloseGraph();
}

void BM_NextStep2D(benchmark::State& state) { BM_NextStep(state, false); }
void BM_NextStep3D(benchmark::State& state) { BM_NextStep(state, true); }
void BM_NextStepHalfPlane(benchmark::State& state) { BM_NextStep(state, false, true); }

// The lines of one picture drawn again, every copy of each, without tracing them: the share of
// a picture that goes to the screen.
void BM_DrawPictureLines(benchmark::State& state) {
  testing_support::StartDrawingArea(backend, 640, 480, static_cast<int16_t>(state.range(0)));
  testing_support::SetDisplay(state.range(1) != 0, false, false);
  field::ReleaseAllLines();
  field::DrawPicture();
  for (auto _ : state)
    field::pictureLines.lines.ForEach([](const field::FieldLine& line) { line.Draw(); });
  state.counters["lines"] = static_cast<double>(field::pictureLines.lines.size());
  platform::CloseGraph();
}

// The rings on the floor of one 3-D picture drawn again: each an arc of whole degrees projected
// point by point.
void BM_DrawRings3D(benchmark::State& state) {
  testing_support::StartDrawingArea(backend, 640, 480, static_cast<int16_t>(state.range(0)));
  testing_support::SetDisplay(true, false, false);
  field::DrawPicture();
  for (auto _ : state) field::DrawRings();
  state.counters["rings"] = field::scenery3d.ringsDrawn;
  platform::CloseGraph();
}

// Threads 1 traces on the calling thread alone, threads 0 on one thread per core.
void Instants(benchmark::internal::Benchmark* b) {
  for (int range : {1, 4})
    for (int k : {0, 5, 13})
      for (int threads : {1, 0}) b->Args({range, k, threads});
  b->ArgNames({"range", "step", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_DipoleField);
BENCHMARK(BM_DrawPictureLines)
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->ArgNames({"range", "3d"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawRings3D)->Arg(1)->Arg(4)->ArgName("range");
BENCHMARK(BM_NextStep2D)->Apply(Instants);
BENCHMARK(BM_NextStep3D)->Apply(Instants);
BENCHMARK(BM_NextStepHalfPlane)->Apply(Instants);

namespace {

// The search for the field maxima on the axis and the start points, on its own.
void BM_StartPointSearch(benchmark::State& state) {
  testing_support::StartDrawingArea(backend, 640, 480, static_cast<int16_t>(state.range(0)));
  testing_support::SetDisplay(false, false, false);
  field::DrawPicture();
  for (auto _ : state) {
    field::FindExtrema();
    field::BuildStartPoints();
  }
  platform::CloseGraph();
}

}  // namespace

BENCHMARK(BM_StartPointSearch)->Arg(1)->Arg(4)->ArgName("range")->Unit(benchmark::kMillisecond);

namespace {

// One round of the tracing threads with jobs that do nearly nothing: what handing out the jobs
// of a picture and waiting for them costs (a picture takes three such rounds).
void BM_TracingRound(benchmark::State& state) {
  field::SetTracingThreads(static_cast<int>(state.range(0)));
  std::atomic<int> done{0};
  for (auto _ : state)
    field::RunOnTracingThreads(18, [&](int) { done.fetch_add(1, std::memory_order_relaxed); });
  benchmark::DoNotOptimize(done.load());
  state.counters["threads"] = field::TracingThreads();
  field::SetTracingThreads(0);
}

}  // namespace

BENCHMARK(BM_TracingRound)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->ArgName("threads")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
