// The pictures' cost in the browser build: one DipoleField call and NextStep in the plane and in
// 3-D at the view ranges 1 and 4 and three instants, and the pictures per second of the running
// picture (each one at the instant the clock has reached, 16 ms on), compiled by Emscripten as
// the page is (double, one thread) and run in Node's engine, which is the page's. run.sh builds
// and starts it.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "field/dipole_field.h"
#include "machine/console.h"
#include "picture/headless_screen.h"
#include "picture/picture.h"
#include "shell/program.h"
#include "shell/render.h"
#include "shell/running.h"

namespace {

using field::real;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double NanosecondsPerCall() {
  constexpr real xs[] = {100, 37.5, -210, 640.25, 15, -1100, 333, 7.75};
  constexpr real ys[] = {0, -12.5, 95, 400, -3, 250.5, -800, 60};
  real m, ex, ey, sum = 0;
  constexpr int calls = 2000000;
  const auto start = Clock::now();
  for (int i = 0; i < calls; ++i) {
    field::DipoleField(1.7e-7, xs[i & 7], ys[i & 7], m, ex, ey);
    sum += ey;
  }
  const auto end = Clock::now();
  std::printf("# checksum %g\n", static_cast<double>(sum));
  return Milliseconds(start, end) * 1e6 / calls;
}

}  // namespace

int main() {
  platform::NullBackend backend;
  std::printf("DipoleField %.1f ns\n", NanosecondsPerCall());
  for (bool spatial : {false, true})
    for (int16_t range : {1, 4})
      for (int k : {0, 5, 13}) {
        testing_support::StartDrawingArea(backend, 640, 480, range);
        testing_support::SetDisplay(spatial, false, false);
        field::DrawPicture();
        const real step = state::settings.timeStep;
        const int pictures = range == 1 ? 60 : 15;
        double best = 1e30;
        for (int i = 0; i < pictures; ++i) {
          state::settings.simTime = (k - 1) * step;
          const auto start = Clock::now();
          field::NextStep();
          const double ms = Milliseconds(start, Clock::now());
          if (ms < best) best = ms;
        }
        std::printf("NextStep%s range %d step %2d  best %.2f ms\n", spatial ? "3D" : "2D", range, k,
                    best);
        platform::CloseGraph();
      }
  // The running loop of the program, on its own start-up, for two seconds a view.
  struct View {
    int16_t range;
    bool spatial;
  };
  for (const View v : {View{1, false}, View{4, false}, View{1, true}, View{4, true}}) {
    platform::CloseGraph();
    platform::SetBackend(&backend);
    platform::SetAdapter(platform::Adapter::Vga);
    platform::SetParamStr1("x");
    shell::ResetProgramState();
    shell::StartUp();
    shell::PictureRequest request;
    request.range = v.range;
    request.view3D = v.spatial;
    shell::DrawRequestedPicture(request);
    shell::StartRunning();
    int pictures = 0;
    const auto start = Clock::now();
    while (Milliseconds(start, Clock::now()) < 2000) {
      platform::Delay(16);
      shell::RunningFrame();
      ++pictures;
    }
    const double seconds = Milliseconds(start, Clock::now()) / 1000;
    std::printf("running %s range %d  %.0f pictures per second\n", v.spatial ? "3D" : "2D", v.range,
                pictures / seconds);
    shell::StopRunning();
  }
  return 0;
}
