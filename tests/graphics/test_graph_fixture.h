#pragma once
// A small headless screen for the tests of the graphics library.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/graph.h"
#include "machine/backend.h"
#include "machine/display.h"
#include "machine/machine.h"

namespace orvtest {

// Counts the screen openings and closings; OpenScreen fails with a reason when asked to.
class CountingBackend : public platform::NullBackend {
 public:
  bool OpenScreen(int width, int height, std::string& error) override {
    ++opened;
    lastWidth = width;
    lastHeight = height;
    if (failWith.empty()) return true;
    error = failWith;
    return false;
  }
  void CloseScreen() override { ++closed; }
  int opened = 0, closed = 0, lastWidth = 0, lastHeight = 0;
  std::string failWith;
};

// The colour index of every pixel, row by row.
inline std::vector<int> Snapshot() {
  const platform::DisplayMemory& d = platform::Display();
  std::vector<int> px;
  px.reserve(static_cast<std::size_t>(d.Width()) * d.Height());
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x) px.push_back(d.GetPixel(x, y));
  return px;
}

// Fills the screen with pseudo-random colours, the same ones for every seed.
inline void Scramble(unsigned seed = 7) {
  platform::DisplayMemory& d = platform::Display();
  std::mt19937 rng(seed);
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x) d.SetPixel(x, y, static_cast<int>(rng() % 16));
}

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetGraphics();
    platform::machine.Reset();
    platform::SetBackend(&backend);
    Start(32, 24);
  }
  void TearDown() override {
    platform::ResetGraphics();
    platform::machine.Reset();
    platform::SetBackend(nullptr);
  }
  // Starts graphics on a custom screen of width x height.
  void Start(int width, int height, bool twoColours = false) {
    platform::SetCustomAdapter(width, height, twoColours);
    StartAdapter();
  }
  void StartAdapter() {
    int16_t driver = platform::Detect, mode = 0;
    platform::InitGraph(driver, mode, "");
    ASSERT_EQ(platform::GraphResult(), platform::grOk);
  }
  static int Px(int x, int y) { return platform::Display().GetPixel(x, y); }

  CountingBackend backend;
};

}  // namespace orvtest
