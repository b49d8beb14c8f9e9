#pragma once
// Tests on a headless screen of plain graphics, with pixel counts and the check that a drawing
// put the line style back.
#include <gtest/gtest.h>

#include "graphics/headless_graphics.h"
#include "machine/machine.h"

namespace testing_support {

// Graphics started on a 640 x 480 screen, cleared, drawing colour 15.
class HeadlessScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetGraphics();
    platform::machine.Reset();
    ASSERT_TRUE(StartHeadlessGraphics(backend_, 640, 480));
    platform::ClearDevice();
    platform::SetColor(15);
  }
  void TearDown() override {
    platform::ResetGraphics();
    platform::machine.Reset();
    platform::SetBackend(nullptr);
  }

  // Pixels of the current viewport whose colour is not the background.
  static int LitPixels(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int n = 0;
    for (int16_t y = y1; y <= y2; ++y)
      for (int16_t x = x1; x <= x2; ++x) n += platform::GetPixel(x, y) != 0;
    return n;
  }
  static int LitPixels() { return LitPixels(0, 0, platform::GetMaxX(), platform::GetMaxY()); }
  static int LitPixelsAround(int16_t x, int16_t y, int16_t half) {
    return LitPixels(x - half, y - half, x + half, y + half);
  }

  // Drawings that change the line style set it back to solid, thickness 1.
  static void ExpectLineStyleReset() {
    platform::LineSettingsType ls{};
    platform::GetLineSettings(ls);
    EXPECT_EQ(ls.lineStyle, platform::SolidLn);
    EXPECT_EQ(ls.thickness, 1);
  }

  platform::NullBackend backend_;
};

}  // namespace testing_support
