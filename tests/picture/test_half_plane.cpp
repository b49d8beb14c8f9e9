// The half plane: the dipole at the left edge, the start points, lines and energy-flow marks
// over twice the distance, each line drawn with its mirror image at the axis.
#include <gtest/gtest.h>

#include "field_test_support.h"
#include "picture/drawing_records.h"
#include "picture/energy_flow.h"
#include "picture/extra_lines.h"
#include "picture/picture.h"
#include "plot/views.h"

namespace {

using field::real;

class HalfPlaneTest : public field_test::FieldTest {
 protected:
  void TearDown() override {
    testing_support::SetHalfPlane(false);
    FieldTest::TearDown();
  }
  static bool IsLineColour(uint16_t c) {
    return c == ui::terminal.colours.fieldLineColour1 || c == ui::terminal.colours.fieldLineColour2;
  }
  // Pixels of the drawing area that differ from their mirror image at the axis row, over the
  // rows whose mirror image lies in the area too.
  static int Asymmetric() {
    const int32_t axis = plot::views.plotWindow.ToScreenY(0);
    int n = 0;
    for (int32_t y = 2 * axis - 443; y < axis; ++y)
      for (int16_t x = 0; x <= 639; ++x)
        n += platform::GetPixel(x, static_cast<int16_t>(y)) !=
             platform::GetPixel(x, static_cast<int16_t>(2 * axis - y));
    return n;
  }
};

// At every range the search and the groups of start points reach past the right edge, and the
// line list takes a line for every start point.
TEST_F(HalfPlaneTest, StartPointsReachTheRightEdgeAtAllRanges) {
  for (int16_t range = 1; range <= 4; ++range) {
    SCOPED_TRACE(testing::Message() << "range " << range);
    SetRange(range);
    const auto whole = field_test::PictureStartPoints();
    testing_support::SetHalfPlane(true);
    EXPECT_EQ(state::View().curveEnd, 2 * state::View().xHalfRange);
    const auto half = field_test::PictureStartPoints();
    ASSERT_FALSE(whole.empty());
    EXPECT_GE(whole.back(), state::View().xHalfRange);
    EXPECT_GE(half.back(), 2 * state::View().xHalfRange);
    EXPECT_GT(plot::views.plotWindow.ToScreenX(half.back()), 639);
    // The half plane's start points begin with those of the whole plane.
    ASSERT_GT(half.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(half[i], whole[i]) << i;
    if (range == 4) {
      ASSERT_GT(half.size(), 99u);
      field::DrawPicture();
      EXPECT_EQ(field::pictureLines.lines.size(), half.size());
      field::ReleaseAllLines();
    }
    testing_support::SetHalfPlane(false);
  }
}

// With the curves the half plane's upper half is theirs: at every range and instant no pixel
// of either curve lies below the axis, and the lines' half is left as it was.
TEST_F(HalfPlaneTest, TheCurvesStayAboveTheAxis) {
  testing_support::SetHalfPlane(true);
  for (int16_t range : {1, 4}) {
    SetRange(range);
    const int16_t axis = plot::views.plotWindow.ToScreenY(0);
    for (int step : {0, 3, 5, 12}) {
      SCOPED_TRACE(testing::Message() << "range " << range << ", step " << step);
      state::settings.simTime = step * state::kPeriod / 20;
      testing_support::SetDisplay(false, true, false);
      // The grid's points share the E curve's white.
      field::HideGrid();
      state::settings.gridVisible = false;
      field::DrawPicture();
      int below = 0;
      for (int16_t y = static_cast<int16_t>(axis + 1); y <= 443; ++y)
        for (int16_t x = 10; x <= 639; ++x) {
          const uint16_t c = platform::GetPixel(x, y);
          below += c == ui::terminal.colours.curveEColour || c == ui::terminal.colours.curveBColour;
        }
      EXPECT_EQ(below, 0);
      field::ReleaseAllLines();
    }
  }
}

// The mark of the dipole stays visible at the left edge; lines, grid and energy-flow marks
// are mirror images at the axis. With the curves the lines keep to the lower half.
TEST_F(HalfPlaneTest, PictureIsMirroredAtTheAxis) {
  struct Case {
    const char* name;
    bool curves, flow;
  } cases[] = {{"lines", false, false}, {"energy flow", false, true}, {"curves", true, false}};
  testing_support::SetHalfPlane(true);
  const int16_t axis = plot::views.plotWindow.ToScreenY(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::SetDisplay(false, c.curves, c.flow);
    field::DrawPicture();
    field::RedrawStep();
    EXPECT_EQ(platform::GetPixel(5, axis), 15);
    int above = 0, below = 0, rightThird = 0;
    for (int16_t y = 0; y <= 443; ++y)
      for (int16_t x = 0; x <= 639; ++x) {
        if (!IsLineColour(platform::GetPixel(x, y))) continue;
        // A line ends just above the axis, where it has come back across it.
        if (y < axis - 3) ++above;
        if (y > axis) ++below;
        rightThird += x > 426;
      }
    EXPECT_GT(below, 500);
    EXPECT_GT(rightThird, 300);
    if (c.curves) {
      EXPECT_EQ(above, 0);
    } else {
      EXPECT_EQ(Asymmetric(), 0);
    }
    field::ReleaseAllLines();
  }
}

// The marks are computed over the whole width of the upper half and mirrored at the axis only;
// beside the curves they keep to the lower half, as the lines do.
TEST_F(HalfPlaneTest, EnergyFlowCoversTheWholeHalfPlane) {
  testing_support::SetDisplay(false, false, true);
  for (bool curves : {false, true}) {
    state::settings.showCurves = curves;
    testing_support::SetHalfPlane(false);
    platform::ClearViewPort();
    field::DrawEnergyFlow();
    EXPECT_EQ(field::drawing.flow.flowPointsComputed, 15 * 11);
    testing_support::SetHalfPlane(true);
    platform::ClearViewPort();
    field::DrawEnergyFlow();
    EXPECT_EQ(field::drawing.flow.flowPointsComputed, 31 * 11) << "curves " << curves;
    EXPECT_GT(LitPixels(600, 0, 639, 443), 100) << "curves " << curves;
    // A mark with its stroke reaches less than 14 pixels from its centre.
    const auto aboveAxis = static_cast<int16_t>(plot::views.plotWindow.ToScreenY(0) - 14);
    const int upper = LitPixels(0, 0, 639, aboveAxis);
    if (curves)
      EXPECT_EQ(upper, 0);
    else
      EXPECT_GT(upper, 1000);
  }
}

// A line added through a point is drawn through that point and its mirror image.
TEST_F(HalfPlaneTest, AddedLinePassesThroughTheChosenPoint) {
  testing_support::SetHalfPlane(true);
  const auto& w = plot::views.plotWindow;
  for (auto [x, y] : {std::pair{180, 100}, std::pair{420, -60}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    platform::ClearViewPort();
    ClearLines();
    field::AddLineThrough(x, y);
    ASSERT_EQ(field::pictureLines.lines.size(), 1u);
    EXPECT_EQ(field::pictureLines.lines[0].startX,
              field::FindAxisCrossing(static_cast<int16_t>(x), static_cast<int16_t>(y)));
    const int16_t column = w.ToScreenX(x), row = w.ToScreenY(y);
    const int16_t mirrored = static_cast<int16_t>(2 * w.ToScreenY(0) - row);
    EXPECT_GT(LitPixelsAround(column, row, 2), 0);
    EXPECT_GT(LitPixelsAround(column, mirrored, 2), 0);
  }
}

// The half plane's pictures have twice the room: 199 lines in the list.
TEST_F(HalfPlaneTest, LineListHoldsTwiceAsManyLines) {
  testing_support::SetHalfPlane(true);
  for (int i = 0; i < 200; ++i) field::AddLine(3, 0);
  EXPECT_EQ(field::pictureLines.lines.size(), 199u);
}

}  // namespace
