// The running picture in the window (run under a display, Xvfb for one): how many frames the
// window backend presents in 5 s of running at view range 1, counted by the backend itself.
// bench/window_frames.sh starts it under xvfb-run. A figure to report, not a rate to assert.
#include <chrono>
#include <cstdio>
#include <string>

#include "backends/options.h"
#include "graphics/graph.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"
#include "shell/program.h"
#include "shell/running.h"
#include "window/sdl_backend.h"

int main() {
  platform::Options options;
  options.firstArgument = "x";
  std::string error;
  platform::ApplyOptions(options);
  auto backend = platform::CreateSdlBackend(options, error);
  if (!backend) {
    std::fprintf(stderr, "window_frames: %s\n", error.c_str());
    return 1;
  }
  platform::SetBackend(backend.get());
  try {
    shell::StartUp();
    shell::StartRunning();
    const platform::WindowPollCounts before = platform::PollCounts(*backend);
    const auto start = std::chrono::steady_clock::now();
    uint64_t pictures = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      shell::MainLoopPass();
      ++pictures;
    }
    const platform::WindowPollCounts after = platform::PollCounts(*backend);
    std::printf(
        "window, range 1, 5 s running: %llu frames presented (%.1f per second), %llu pictures\n",
        static_cast<unsigned long long>(after.frames - before.frames),
        (after.frames - before.frames) / 5.0, static_cast<unsigned long long>(pictures));
    shell::StopRunning();
  } catch (const platform::ProgramHalt&) {
  }
  platform::SetBackend(nullptr);
  return 0;
}
