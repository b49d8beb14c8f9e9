// The running picture: pictures per second of the running loop (each one composed at the
// instant the clock has reached, 16 ms on from the one before), at the view ranges 1 and 4, in
// 2-D and in 3-D with the curves and the energy flow where the view has them, traced on two
// threads and on all; and one period written by --animate against the same pictures drawn one
// by one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "field/tracing_threads.h"
#include "graphics/graph.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"
#include "shell/program.h"
#include "shell/render.h"
#include "shell/running.h"
#include "shell/tools.h"
#include "state/sim_state.h"

namespace {

platform::NullBackend runningBackend;

void StartRunningProgram(const shell::PictureRequest& request) {
  platform::CloseGraph();
  shell::ResetProgramState();
  platform::SetBackend(&runningBackend);
  platform::SetAdapter(platform::Adapter::Vga);
  platform::SetParamStr1("x");
  shell::StartUp();
  shell::DrawRequestedPicture(request);
  shell::StartRunning();
}

void BM_RunningLoop(benchmark::State& state) {
  shell::PictureRequest request;
  request.range = static_cast<int16_t>(state.range(0));
  request.view3D = state.range(1) != 0;
  request.curves = state.range(2) != 0;
  request.flow = state.range(2) != 0 && !request.view3D;
  StartRunningProgram(request);
  field::SetTracingThreads(static_cast<int>(state.range(3)));
  for (auto _ : state) {
    platform::Delay(16);
    shell::RunningFrame();
  }
  state.counters["pictures/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = field::TracingThreads();
  shell::StopRunning();
  field::SetTracingThreads(0);
  platform::CloseGraph();
  platform::SetBackend(nullptr);
}

void RunningCases(benchmark::internal::Benchmark* b) {
  for (int threads : {2, 0}) {
    b->Args({1, 0, 0, threads});
    b->Args({4, 0, 1, threads});
    b->Args({4, 1, 1, threads});
  }
  b->ArgNames({"range", "3d", "curves_flow", "threads"})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

// --animate of 20 steps at range 1, and the 20 pictures of --render --step 0 ... 19 drawn on
// the same program (without the start-up and the file of each): the first should take no more
// than twice the second.
int Tool(std::vector<std::string> args) {
  args.insert(args.begin(), "orvantis");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  shell::CommandLine line;
  std::string error;
  shell::ParseCommandLine(static_cast<int>(args.size()), argv.data(), shell::Audience::Desktop,
                          line, error);
  shell::ResetProgramState();
  return shell::RunTool(line);
}

void BM_AnimateTwentySteps(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "orv_bench_period.gif").string();
  for (auto _ : state) benchmark::DoNotOptimize(Tool({"--animate", path}));
  std::filesystem::remove(path);
}

void BM_TwentyPictures(benchmark::State& state) {
  for (auto _ : state) {
    StartRunningProgram({});
    shell::StopRunning();
    for (int k = 0; k < 20; ++k) {
      shell::PictureRequest request;
      request.step = k;
      shell::DrawRequestedPicture(request);
      benchmark::DoNotOptimize(shell::CaptureScreen(false));
    }
    platform::CloseGraph();
    platform::SetBackend(nullptr);
  }
}

}  // namespace

BENCHMARK(BM_RunningLoop)->Apply(RunningCases);
BENCHMARK(BM_AnimateTwentySteps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwentyPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
