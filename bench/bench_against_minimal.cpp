// A picture of the program beside the minimal tracer of the same lines: the same start points,
// steps and field evaluations (a test keeps them equal), traced on one thread and on all. The
// two are timed in turns within one benchmark, so that both see the same machine; the counters
// give the minimal tracer's time and the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>

#include "field/tracing_threads.h"
#include "minimal_tracer.h"
#include "picture/headless_screen.h"
#include "picture/picture.h"

namespace {

platform::NullBackend backend;

void BM_AgainstMinimal(benchmark::State& state, bool spatial) {
  const auto range = static_cast<int16_t>(state.range(0));
  const auto k = static_cast<int>(state.range(1));
  const auto threads = static_cast<int>(state.range(2));
  field::SetTracingThreads(threads);
  testing_support::StartDrawingArea(backend, 640, 480, range);
  testing_support::SetDisplay(spatial, false, false);
  field::DrawPicture();
  const auto step = state::settings.timeStep;
  const minimal::View view{k * step, range, spatial, false};
  using Clock = std::chrono::steady_clock;
  Clock::duration program{}, reference{};
  for (auto _ : state) {
    state::settings.simTime = (k - 1) * step;
    const auto t0 = Clock::now();
    field::NextStep();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(minimal::Trace(view, field::TracingThreads()));
    const auto t2 = Clock::now();
    program += t1 - t0;
    reference += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  const double programMs = std::chrono::duration<double, std::milli>(program).count() / n;
  const double minimalMs = std::chrono::duration<double, std::milli>(reference).count() / n;
  state.counters["minimal_ms"] = minimalMs;
  state.counters["ratio"] = programMs / minimalMs;
  state.counters["threads"] = field::TracingThreads();
  field::SetTracingThreads(0);
  platform::CloseGraph();
}

void BM_AgainstMinimal2D(benchmark::State& state) { BM_AgainstMinimal(state, false); }
void BM_AgainstMinimal3D(benchmark::State& state) { BM_AgainstMinimal(state, true); }

// Threads 1 traces on the calling thread alone, threads 0 on all the process may use.
void Pictures(benchmark::internal::Benchmark* b) {
  for (int range : {1, 4})
    for (int k : {0, 5, 13})
      for (int threads : {1, 0}) b->Args({range, k, threads});
  b->ArgNames({"range", "step", "threads"})->Unit(benchmark::kMillisecond)->UseManualTime();
}

}  // namespace

BENCHMARK(BM_AgainstMinimal2D)->Apply(Pictures);
BENCHMARK(BM_AgainstMinimal3D)->Apply(Pictures);
