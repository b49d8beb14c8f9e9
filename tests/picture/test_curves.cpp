// The curves E(t,x,y=0) and B(t,x,y=0) along the axis, in the plane and in 3-D.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "field/dipole_field.h"
#include "picture/curves.h"
#include "picture/drawing_area_fixture.h"
#include "picture/drawing_records.h"
#include "plot/views.h"

namespace {

using field::real;

class CurvesTest : public testing_support::DrawingAreaTest {
 protected:
  static real AxisE(int32_t x) {
    real m, ex, ey;
    field::DipoleField(state::settings.simTime, x, 0, m, ex, ey);
    return ey;
  }
};

TEST_F(CurvesTest, ScalesDoubleWithTheRangeInIntegers) {
  struct Case {
    int16_t range;
    int32_t e, b, spatial;
    uint16_t thickness;
  } cases[] = {
      {1, 200000, 100000, 200000, 3},
      {2, 400000, 200000, 400000, 3},
      {3, 800000, 400000, 800000, 1},
      {4, 1600000, 800000, 3200000, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(field::CurveScaleE(c.range), c.e) << c.range;
    EXPECT_EQ(field::CurveScaleB(c.range), c.b) << c.range;
    EXPECT_EQ(field::CurveScale3D(c.range), c.spatial) << c.range;
    EXPECT_EQ(field::CurveArrowThickness(c.range), c.thickness) << c.range;
  }
}

TEST_F(CurvesTest, PlaneCurvesRunOneWavelengthBeyondTheEdgeWithArrowsEveryTwoSpacings) {
  struct Case {
    int16_t range, spacing;
    int16_t firstX, lastX, firstArrow, lastArrow, arrows;
  } cases[] = {
      {1, 12, 15, 608, 27, 603, 25},
      {1, 36, 15, 608, 51, 555, 8},  // the spacing while the energy flow is shown
      {2, 12, 30, 928, 42, 906, 37},
      {4, 12, 60, 1568, 72, 1560, 63},
  };
  for (const auto& c : cases) {
    SetRange(c.range);
    state::settings.lineSpacing = c.spacing;
    field::DrawECurve();
    field::DrawBCurve();
    for (const auto* t : {&field::drawing.curves.eCurveTrace, &field::drawing.curves.bCurveTrace}) {
      SCOPED_TRACE(testing::Message() << "range " << c.range << " spacing " << c.spacing
                                      << (t == &field::drawing.curves.eCurveTrace ? " E" : " B"));
      EXPECT_EQ(t->firstX, c.firstX);
      EXPECT_EQ(t->lastX, c.lastX);
      EXPECT_EQ(t->firstArrowX, c.firstArrow);
      EXPECT_EQ(t->lastArrowX, c.lastArrow);
      EXPECT_EQ(t->arrowPositions, c.arrows);
    }
    EXPECT_EQ(field::drawing.curves.eCurveTrace.scale, field::CurveScaleE(c.range));
    EXPECT_EQ(field::drawing.curves.bCurveTrace.scale, field::CurveScaleB(c.range));
  }
}

TEST_F(CurvesTest, PlaneECurveIsDrawnInItsColourOverTheAxis) {
  field::DrawECurve();
  const auto& w = plot::views.plotWindow;
  const uint16_t e = ui::terminal.colours.curveEColour;
  // The axis from the dipole to the right edge, and the vertical axis above the dipole.
  EXPECT_EQ(platform::GetPixel(w.ToScreenX(250), w.ToScreenY(0)), e);
  EXPECT_EQ(platform::GetPixel(w.ToScreenX(0), w.ToScreenY(150)), e);
  // The curve itself at a point inside the window.
  const int32_t y = static_cast<int32_t>(platform::Round(field::CurveScaleE(1) * AxisE(200)));
  ASSERT_LT(std::abs(y), 200);
  EXPECT_EQ(platform::GetPixel(w.ToScreenX(200), w.ToScreenY(y)), e);
  // Nothing left of the dipole but the label column.
  EXPECT_EQ(LitPixels(0, 0, w.ToScreenX(-20), 443), 0);
}

TEST_F(CurvesTest, SpatialCurvesStayInsideTheSphere) {
  field::DrawECurve3D();
  field::DrawBCurve3D();
  const int32_t k = field::CurveScale3D(1);
  for (const auto* t :
       {&field::drawing.curves.eCurve3DTrace, &field::drawing.curves.bCurve3DTrace}) {
    EXPECT_EQ(t->scale, k);
    EXPECT_GT(t->firstX, state::View().curveStart);
    EXPECT_EQ(t->lastX, state::View().xHalfRange - 1);
    // The arrow positions passed near the dipole are used up: the positions counted are all
    // those after the first x of the search, 27, 51, ..., 315.
    EXPECT_EQ(t->firstArrowX, 27);
    EXPECT_EQ(t->lastArrowX, 315);
    EXPECT_EQ(t->arrowPositions, 13);
  }
  // The E curve starts right after the last value that would rise beyond the radius.
  const int16_t first = field::drawing.curves.eCurve3DTrace.firstX;
  EXPECT_LT(std::fabs(k * AxisE(first - 1)), state::View().xHalfRange);
  for (int32_t x = state::View().curveStart; x < first - 1; ++x)
    EXPECT_GE(std::fabs(k * AxisE(x)), state::View().xHalfRange) << x;
}

TEST_F(CurvesTest, SpatialECurveEndsByClearingOutsideTheSphere) {
  platform::SetFillStyle(platform::SolidFill, 5);
  platform::Bar(0, 0, 639, 443);
  field::DrawECurve3D();
  const auto& v = plot::views.view3d;
  const real a = 35 * std::numbers::pi_v<real> / 180;
  EXPECT_EQ(platform::GetPixel(v.ScreenX(325 * std::cos(a), 325 * std::sin(a), 0),
                               v.ScreenY(325 * std::cos(a), 325 * std::sin(a), 0)),
            0);
}

}  // namespace
