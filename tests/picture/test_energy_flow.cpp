// The energy-flow marks: classes, directions, the grid and its mirror images.
#include <gtest/gtest.h>

#include <numeric>
#include <utility>

#include "formats/json.h"
#include "picture/drawing_area_fixture.h"
#include "picture/drawing_records.h"
#include "picture/energy_flow.h"
#include "plot/plot_window_2d.h"
#include "plot/views.h"
#include "state/sim_state.h"

namespace {

using platform::real;

class EnergyFlowTest : public testing_support::DrawingAreaTest {
 protected:
  static int MarksDrawn() {
    return std::accumulate(field::drawing.flow.flowMarksPerClass.begin(),
                           field::drawing.flow.flowMarksPerClass.end(), 0);
  }
};

TEST_F(EnergyFlowTest, GridPointsNearAndFarFromTheDipoleFallIntoTheirClasses) {
  struct Case {
    int16_t column, row, cls;
  } cases[] = {
      {299, 222, 6},  // world (-20, 0), on the axis next to the dipole
      {19, 22, 1},    // world (-300, 200), the far corner
      {299, 122, 3},  // world (-20, 100), above the dipole
      {159, 122, 2},  // world (-160, 100)
  };
  for (const auto& c : cases) {
    field::FlowMarkAt(c.column, c.row);
    EXPECT_EQ(field::drawing.flow.lastFlowClass, c.cls) << c.column << "," << c.row;
  }
  // On the axis the flow is horizontal and points away from the dipole.
  field::FlowMarkAt(299, 222);
  EXPECT_EQ(field::drawing.flow.flowDx, -0.8L);
  EXPECT_EQ(field::drawing.flow.flowDy, 0.0L);
  EXPECT_EQ(ui::terminal.colours.flowColour, ui::terminal.colours.flowLevelColour5);
}

// A mark on the dipole's row is one radial stroke at every range: the point is taken on the
// axis, where E x B is radial, so that the mark and its mirror image coincide (at ranges 2 to 4
// the row lies up to 1.6 m off the axis, and the two copies forked into a "V").
TEST_F(EnergyFlowTest, AMarkOnTheAxisIsOneRadialStrokeAtEveryRange) {
  for (int16_t range = 1; range <= 4; ++range) {
    SCOPED_TRACE(range);
    SetRange(range);
    state::settings.simTime = 3 * state::kPeriod / 20;
    const int16_t cy = plot::views.plotWindow.ToScreenY(0);
    ASSERT_EQ(cy, 222);
    for (int16_t column : {299, 259, 19}) {
      platform::ClearViewPort();
      field::FlowMarkAt(column, cy);
      if (field::drawing.flow.flowPointsComputed == 0) continue;
      EXPECT_EQ(field::drawing.flow.flowDy, 0.0L) << column;
      // Beyond the class circles (radius 4) every lit pixel of the mark lies on the axis row.
      const int16_t mirrored =
          static_cast<int16_t>(2 * plot::views.plotWindow.ToScreenX(0) - column);
      for (int16_t c : {column, mirrored}) {
        for (int16_t dx = 5; dx <= 10; ++dx) {
          for (int16_t dy = -5; dy <= 5; ++dy) {
            if (dy == 0) continue;
            EXPECT_EQ(
                platform::GetPixel(static_cast<int16_t>(c - dx), static_cast<int16_t>(cy + dy)), 0)
                << c << " " << -dx << "," << dy;
            EXPECT_EQ(
                platform::GetPixel(static_cast<int16_t>(c + dx), static_cast<int16_t>(cy + dy)), 0)
                << c << " " << dx << "," << dy;
          }
        }
      }
    }
  }
}

TEST_F(EnergyFlowTest, AMagnitudeEqualToALevelFallsIntoTheLowerClass) {
  const auto& level = state::View().flowLevel;
  for (int i = 0; i < 5; ++i) {
    const auto upper = static_cast<int16_t>(6 - i);
    EXPECT_EQ(field::FlowClass(level[i]), upper - 1) << i;
    EXPECT_EQ(field::FlowClass(level[i] * (1 + 1e-12L)), upper) << i;
  }
  EXPECT_EQ(field::FlowClass(0), 1);
  // The levels scale with the range: at range 4 a quarter of the flow reaches the same class.
  SetRange(4);
  EXPECT_EQ(field::FlowClass(6.25e-8L / 4 * 1.01L), 6);
  EXPECT_EQ(field::FlowClass(6.25e-8L / 4 * 0.99L), 5);
}

TEST_F(EnergyFlowTest, GridCoversTheUpperLeftQuarterOnFifteenByElevenPoints) {
  field::DrawEnergyFlow();
  EXPECT_EQ(field::drawing.flow.flowPointsComputed, 15 * 11);
  // At t = 0 the flow nearly vanishes at (219, 42) and (139, 122): they get no mark.
  EXPECT_EQ(MarksDrawn(), 15 * 11 - 2);
  EXPECT_EQ(field::drawing.flow.lastFlowColumn, 19);
  EXPECT_EQ(field::drawing.flow.lastFlowRow, 222);
  // All four quarters carry marks.
  EXPECT_GT(LitPixels(0, 0, 310, 215), 0);
  EXPECT_GT(LitPixels(330, 0, 639, 215), 0);
  EXPECT_GT(LitPixels(0, 230, 310, 443), 0);
  EXPECT_GT(LitPixels(330, 230, 639, 443), 0);
}

TEST_F(EnergyFlowTest, MarksAreMirroredAboutBothAxesOfTheDipole) {
  field::DrawEnergyFlow();
  // The dipole sits at (319, 222) of the drawing area: every pixel has its mirror images.
  for (int16_t y = 2; y <= 442; ++y)
    for (int16_t x = 0; x <= 638; ++x) {
      const bool lit = platform::GetPixel(x, y) != 0;
      ASSERT_EQ(lit, platform::GetPixel(638 - x, y) != 0) << x << "," << y;
      ASSERT_EQ(lit, platform::GetPixel(x, 444 - y) != 0) << x << "," << y;
    }
}

TEST_F(EnergyFlowTest, WithTheCurvesShownOnlyTheLeftHalfGetsMarks) {
  state::settings.showCurves = true;
  field::DrawEnergyFlow();
  EXPECT_EQ(field::drawing.flow.flowPointsComputed, 15 * 11);
  EXPECT_GT(LitPixels(0, 0, 318, 443), 0);
  EXPECT_EQ(LitPixels(320, 0, 639, 443), 0);
}

TEST_F(EnergyFlowTest, NoMarkWhereTheFlowIsBelowTheSmallestMagnitude) {
  // On the dipole axis (world x = 0) the flow vanishes; at world (-100, 180) it is about
  // 1.1e-11 at t = 0.
  field::drawing.flow.flowMarksPerClass.fill(0);
  for (auto [column, row] : {std::pair<int16_t, int16_t>{319, 122}, {219, 42}}) {
    field::FlowMarkAt(column, row);
    EXPECT_EQ(field::drawing.flow.lastFlowColumn, column);
    EXPECT_EQ(field::drawing.flow.lastFlowClass, 1);
  }
  EXPECT_EQ(MarksDrawn(), 0);
  EXPECT_EQ(LitPixels(0, 0, 639, 443), 0);
}

TEST_F(EnergyFlowTest, MirrorIsTakenAboutTheDipolesRowOnShorterScreens) {
  StartScreen(640, 400, 1);
  const int16_t cy = plot::views.plotWindow.ToScreenY(0);
  ASSERT_EQ(cy, 182);
  field::drawing.flow.flowDx = 0.8L;
  field::drawing.flow.flowDy = 0;
  field::DrawFlowMark(100, 160, 1, 15);
  EXPECT_GT(LitPixelsAround(100, 204, 1), 0);
  EXPECT_GT(LitPixelsAround(538, 204, 1), 0);
  EXPECT_GT(LitPixelsAround(538, 160, 1), 0);
  EXPECT_EQ(LitPixelsAround(100, 284, 3), 0);  // where a mirror about row 222 would put it
  // The stroke of the mirrored copy on the right points the other way.
  EXPECT_NE(platform::GetPixel(538 - 5, 160), 0);
  EXPECT_EQ(platform::GetPixel(538 + 5, 160), 0);
}

TEST_F(EnergyFlowTest, DumpReportsTheLastPicturesCounts) {
  field::DrawEnergyFlow();
  platform::Json dump = platform::Json::object();
  field::DumpCurvesAndFlow(dump);
  ASSERT_TRUE(dump.contains("energyFlow"));
  const auto& flow = dump.at("energyFlow");
  EXPECT_EQ(flow.at("pointsComputed"), 165);
  const auto& perClass = flow.at("marksPerClass");
  ASSERT_EQ(perClass.size(), 6u);
  double sum = 0;
  for (const auto& n : perClass) sum += n.get<double>();
  EXPECT_EQ(sum, 163);
  ASSERT_TRUE(dump.contains("curves"));
  EXPECT_TRUE(dump.at("curves").contains("e3d"));
}

}  // namespace
