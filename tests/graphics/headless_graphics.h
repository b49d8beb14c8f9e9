#pragma once
// Graphics on the null backend, for the tests and the benchmarks.
#include "graphics/graph.h"
#include "machine/backend.h"

namespace testing_support {

// Starts graphics on backend with a width x height screen (the VGA for 640 x 480). Returns
// false when the graphics did not start.
inline bool StartHeadlessGraphics(platform::NullBackend& backend, int width, int height) {
  platform::CloseGraph();
  platform::SetBackend(&backend);
  if (width == 640 && height == 480)
    platform::SetAdapter(platform::Adapter::Vga);
  else
    platform::SetCustomAdapter(width, height);
  int16_t driver = platform::Detect, mode = 0;
  platform::InitGraph(driver, mode, "");
  return platform::GraphResult() == platform::grOk;
}

}  // namespace testing_support
