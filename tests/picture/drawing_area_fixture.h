#pragma once
// Tests on the drawing area as the program's start-up leaves it.
#include <gtest/gtest.h>

#include "graphics/headless_screen_test.h"
#include "picture/headless_screen.h"

namespace testing_support {

// The settings, the screen areas and colours, the plot window and the 3-D view at range 1 on
// a 640 x 480 screen, the drawing area selected and cleared.
class DrawingAreaTest : public HeadlessScreenTest {
 protected:
  void SetUp() override { StartScreen(640, 480, 1); }

  // Starts a screen of width x height pixels at the given view range.
  void StartScreen(int width, int height, int16_t range) {
    ASSERT_TRUE(StartDrawingArea(backend_, width, height, range));
  }
  static void SetRange(int16_t code) { SetDrawingRange(code); }
};

}  // namespace testing_support
