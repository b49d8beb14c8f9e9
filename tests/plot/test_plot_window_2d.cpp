// The plane mapping of the drawing area: world to screen, screen to world, and the arrows.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/graph.h"
#include "graphics/headless_screen_test.h"
#include "machine/backend.h"
#include "plot/plot_window_2d.h"

namespace {

using plot::PlotWindow2D;
using plot::real;

class PlotWindowTest : public testing_support::HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    // The drawing area of a 640 x 480 screen at range 1: one pixel per metre.
    window_.Init(0, 18, 639, 461, -319, 320, -221, 222);
  }
  PlotWindow2D window_;
};

TEST_F(PlotWindowTest, ObliqueAxisIsSixtySevenAndAHalfDegrees) {
  EXPECT_NEAR(plot::obliqueSin, 0.92388L, 5e-6L);
  EXPECT_NEAR(plot::obliqueCos, 0.38268L, 5e-6L);
}

TEST_F(PlotWindowTest, MapsTheWorldRangeOntoTheWindowEdges) {
  PlotWindow2D w;
  w.Init(0, 0, 640, 400, -10, 10, -5, 5);
  struct Case {
    real world;
    int16_t column;
  } xs[] = {{-10, 0}, {0, 320}, {10, 640}, {-5, 160}};
  for (const auto& c : xs) EXPECT_EQ(w.ToScreenX(c.world), c.column) << c.world;
  EXPECT_EQ(w.ToScreenY(w.yMax), 0);
  EXPECT_EQ(w.ToScreenY(w.yMin), 400);
  EXPECT_EQ(w.ToScreenY(0), 200);
  EXPECT_EQ(w.ToScreenXInt(5), 480);
  EXPECT_EQ(w.ToScreenYInt(-5), 400);
}

TEST_F(PlotWindowTest, DrawingAreaAtRangeOneIsOnePixelPerMetre) {
  EXPECT_EQ(window_.scaleX, 1.0L);
  EXPECT_EQ(window_.scaleY, 1.0L);
  EXPECT_EQ(window_.ToScreenX(-319), 0);
  EXPECT_EQ(window_.ToScreenX(320), 639);
  EXPECT_EQ(window_.ToScreenY(222), 0);
  EXPECT_EQ(window_.ToScreenY(-221), 443);
  // A left click at screen (100, 100) starts a line at world (-219, 140).
  EXPECT_EQ(window_.ToWorldX(100), -219.0L);
  EXPECT_EQ(window_.ToWorldY(100), 140.0L);
}

TEST_F(PlotWindowTest, ConversionsRoundHalvesToEven) {
  PlotWindow2D w;
  w.Init(0, 0, 100, 100, 0, 100, 0, 100);
  EXPECT_EQ(w.ToScreenX(2.5L), 2);
  EXPECT_EQ(w.ToScreenX(3.5L), 4);
  EXPECT_EQ(w.ToScreenY(97.5L), 2);
}

TEST_F(PlotWindowTest, FarPointsClampTo32766) {
  // One pixel per metre: 100000 m maps to 100319 pixels before the clamp.
  struct Case {
    real world;
    int16_t expected;
  } cases[] = {{100000, 32766}, {-100000, -32766}, {1e30L, 32766}, {-1e30L, -32766}};
  for (const auto& c : cases) {
    EXPECT_EQ(window_.ToScreenX(c.world), c.expected) << c.world;
    EXPECT_EQ(window_.ToScreenY(-c.world), c.expected) << c.world;
    EXPECT_EQ(window_.ObliqueY(0, -c.world), c.expected) << c.world;
  }
  EXPECT_EQ(window_.ToScreenXInt(2000000000), 32766);
  EXPECT_EQ(window_.ToScreenYInt(-2000000000), 32766);
  // Both oblique terms at their limit still give a valid column.
  EXPECT_EQ(window_.ObliqueX(1e30L, 1e30L), 32767);
  EXPECT_EQ(window_.ObliqueX(-1e30L, -1e30L), -32768);
  // A clamped plain term and a small depth term: their sum is rounded as it is.
  struct Sum {
    real x, depth;
    int16_t expected;
  } sums[] = {{1e30L, 0, 32766},
              {1e30L, 1.0L / plot::obliqueCos, 32767},
              {-1e30L, 0, -32766},
              {-1e30L, -1.0L / plot::obliqueCos, -32767},
              {-1e30L, -2.0L / plot::obliqueCos, -32768}};
  for (const auto& c : sums) EXPECT_EQ(window_.ObliqueX(c.x, c.depth), c.expected) << c.depth;
}

TEST_F(PlotWindowTest, ScreenToWorldInvertsWorldToScreen) {
  PlotWindow2D w;
  w.Init(0, 18, 639, 461, -1279, 1280, -941, 942);  // range 4: four metres per pixel
  const real halfPixelX = 0.5L / w.scaleX, halfPixelY = 0.5L / w.scaleY;
  for (real x : {-1279.0L, -700.3L, 0.0L, 17.9L, 1280.0L}) {
    EXPECT_NEAR(w.ToWorldX(static_cast<int16_t>(w.left + w.ToScreenX(x))), x, halfPixelX) << x;
  }
  for (real y : {-941.0L, -3.3L, 0.0L, 512.25L, 942.0L}) {
    EXPECT_NEAR(w.ToWorldY(static_cast<int16_t>(w.top + w.ToScreenY(y))), y, halfPixelY) << y;
  }
}

TEST_F(PlotWindowTest, SetRangeKeepsTheRectangleAndRescales) {
  window_.SetRange(-639, 640, -441, 444);  // range 2
  EXPECT_EQ(window_.left, 0);
  EXPECT_EQ(window_.top, 18);
  EXPECT_EQ(window_.right, 639);
  EXPECT_EQ(window_.bottom, 461);
  EXPECT_EQ(window_.scaleX, 639.0L / 1279);
  EXPECT_EQ(window_.scaleY, 443.0L / 885);
  EXPECT_EQ(window_.ToScreenX(0), 319);
  EXPECT_EQ(window_.ToScreenY(0), 222);
}

TEST_F(PlotWindowTest, ObliqueMappingStartsOnThePlainAxis) {
  for (real x : {-319.0L, -10.0L, 0.0L, 77.7L, 320.0L}) {
    EXPECT_EQ(window_.ObliqueX(x, 0), window_.ToScreenX(x)) << x;
    EXPECT_EQ(window_.ObliqueY(x, 0), window_.ToScreenY(0)) << x;
  }
  // Depth recedes up and to the right; the row does not depend on x.
  EXPECT_EQ(window_.ObliqueX(0, 100), 319 + 38);
  EXPECT_EQ(window_.ObliqueY(0, 100), 222 - 92);
  EXPECT_EQ(window_.ObliqueY(250, 100), window_.ObliqueY(-250, 100));
}

TEST_F(PlotWindowTest, VerticalArrowShorterThanTwoPixelsDrawsNothing) {
  platform::SetLineStyle(platform::DashedLn, 0, platform::ThickWidth);
  window_.VerticalArrow(0, 0, 0, 1, platform::ThickWidth);
  EXPECT_EQ(LitPixels(), 0);
  ExpectLineStyleReset();
}

TEST_F(PlotWindowTest, VerticalArrowHeadOpensAwayFromItsDirection) {
  // Up from the axis: shaft from row 222 to row 172, head strokes down from the tip.
  window_.VerticalArrow(0, 0, 0, 50, platform::NormWidth);
  EXPECT_NE(platform::GetPixel(319, 200), 0);
  EXPECT_NE(platform::GetPixel(317, 180), 0);  // tip (319, 172) to (317, 180)
  EXPECT_NE(platform::GetPixel(321, 180), 0);
  EXPECT_EQ(platform::GetPixel(317, 164), 0);
  ExpectLineStyleReset();

  platform::ClearDevice();
  window_.VerticalArrow(100, 0, 100, -50, platform::NormWidth);  // down: head strokes go up
  EXPECT_NE(platform::GetPixel(417, 264), 0);
  EXPECT_NE(platform::GetPixel(421, 264), 0);
  EXPECT_EQ(platform::GetPixel(417, 280), 0);
}

TEST_F(PlotWindowTest, ObliqueArrowSkipsShortOnesAndResetsTheStyle) {
  // One world unit of depth is 0.92 rows: too short to draw.
  window_.ObliqueArrow(0, 0, 0, 1, platform::ThickWidth, platform::DottedLn);
  EXPECT_EQ(LitPixels(), 0);
  ExpectLineStyleReset();

  window_.ObliqueArrow(0, 0, 0, 100, platform::NormWidth, platform::SolidLn);
  EXPECT_GT(LitPixels(), 0);
  // The tip and the ends of the head strokes, 8 world units back and 4 to each side.
  EXPECT_NE(platform::GetPixel(window_.ObliqueX(0, 100), window_.ObliqueY(0, 100)), 0);
  EXPECT_NE(platform::GetPixel(window_.ObliqueX(-4, 92), window_.ObliqueY(-4, 92)), 0);
  EXPECT_NE(platform::GetPixel(window_.ObliqueX(4, 92), window_.ObliqueY(4, 92)), 0);
  ExpectLineStyleReset();
}

}  // namespace
