#include "picture/curves.h"

#include <cmath>
#include <numbers>

#include "field/dipole_field.h"
#include "graphics/graph.h"
#include "graphics/vector_target.h"
#include "picture/drawing_records.h"
#include "picture/picture_3d.h"
#include "platform/cp437.h"
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "plot/views.h"
#include "state/sim_state.h"
#include "ui/screen.h"

namespace field {

namespace {

// The axis beyond the picture's edge that the plane curves still cover: one wavelength.
constexpr int32_t wavelength = 288;

int32_t PowerOfTwo(int16_t n) {
  return static_cast<int32_t>(platform::Round(std::exp(std::numbers::ln2_v<real> * n)));
}

int32_t Scaled(int32_t k, real value) { return static_cast<int32_t>(platform::Round(k * value)); }

real AxisE(int32_t x) {
  real magnitude, ex, ey;
  DipoleField(state::settings.simTime, x, 0, magnitude, ex, ey);
  return ey;
}

real AxisB(int32_t x) { return MagneticField(state::settings.simTime, x, 0); }

// The unrounded point of a 3-D curve point, taken only for a vector picture.
class ExactIfVector {
 public:
  explicit ExactIfVector(const plot::View3D& view)
      : view_(view), vector_(platform::VectorPictureActive()) {}
  platform::ExactPoint operator()(real x, real y, real z) const {
    return vector_ ? view_.ProjectExact(x, y, z) : platform::ExactPoint{};
  }

 private:
  const plot::View3D& view_;
  bool vector_;
};

// Dashed and solid arrows tell the two directions of the magnetic field through the plane apart.
uint16_t LineStyleFor(real b) { return b > 0 ? platform::DashedLn : platform::SolidLn; }

// One drawing of a curve from curveStart: it selects the drawing area, and keeps the arrow
// positions (every 2s metres, starting s metres after the first x) and its trace. Passing an
// arrow position uses it up, whether an arrow is drawn there or not.
class CurveRun {
 public:
  CurveRun(CurveTrace& trace, int32_t scale, uint16_t colour)
      : trace_(trace), scale_(scale), x_(view_.curveStart) {
    ui::SelectArea(1);
    // The half plane gives the curves its upper half: they are clipped at the axis, so that
    // the negative lobes and the forward part do not run over the lines below.
    if (!state::settings.mirrorLines && !state::settings.show3D) {
      const ui::ScreenArea& a = ui::terminal.screenAreas[1];
      platform::SetViewPort(static_cast<int16_t>(a.x1), static_cast<int16_t>(a.y1),
                            static_cast<int16_t>(a.x2),
                            static_cast<int16_t>(a.y1 + plot::views.plotWindow.ToScreenY(0)), true);
    }
    trace_ = CurveTrace{};
    trace_.scale = scale;
    platform::SetColor(colour);
  }
  ~CurveRun() { ui::SelectArea(1); }
  CurveRun(const CurveRun&) = delete;
  CurveRun& operator=(const CurveRun&) = delete;

  // The plane variant: from curveStart to one wavelength beyond curveEnd. moveTo and lineTo
  // take the world point (x, value) and the unrounded value, arrow takes (x, value, field
  // value, unrounded value).
  template <typename Field, typename Move, typename Line, typename Arrow>
  void Plane(Field field, Move moveTo, Line lineTo, Arrow arrow) {
    const real first = field(x_);
    moveTo(x_, Scaled(scale_, first), scale_ * first);
    trace_.firstX = static_cast<int16_t>(x_);
    const int32_t last = view_.curveEnd + wavelength;
    for (; x_ <= last; ++x_) {
      const real f = field(x_);
      const int32_t value = Scaled(scale_, f);
      lineTo(x_, value, scale_ * f);
      if (PassesArrow(x_)) arrow(x_, value, f, scale_ * f);
      trace_.lastX = static_cast<int16_t>(x_);
    }
  }

  // The spatial variant: the stretch near the dipole where the curve would rise beyond the
  // sphere's radius is left out (its arrow positions are used up), and the curve ends at the
  // radius.
  template <typename Field, typename Move, typename Line, typename Arrow>
  void Spatial(Field field, Move moveTo, Line lineTo, Arrow arrow) {
    const int32_t radius = view_.xHalfRange;
    real f;
    do {
      f = field(x_);
      ++x_;
      PassesArrow(x_);
    } while (std::fabs(scale_ * f) >= radius && x_ < radius);
    moveTo(x_, Scaled(scale_, f), scale_ * f);
    trace_.firstX = static_cast<int16_t>(x_);
    do {
      f = field(x_);
      const int32_t value = Scaled(scale_, f);
      lineTo(x_, value, scale_ * f);
      if (PassesArrow(x_)) arrow(x_, value, f, scale_ * f);
      trace_.lastX = static_cast<int16_t>(x_);
      ++x_;
    } while (x_ < radius);
  }

 private:
  bool PassesArrow(int32_t at) {
    if (at != nextArrow_) return false;
    nextArrow_ += 2 * spacing_;
    if (trace_.arrowPositions++ == 0) trace_.firstArrowX = static_cast<int16_t>(at);
    trace_.lastArrowX = static_cast<int16_t>(at);
    return true;
  }

  CurveTrace& trace_;
  int32_t scale_;
  const state::ViewValues view_ = state::View();
  int32_t spacing_ = state::settings.lineSpacing;
  int32_t nextArrow_ = view_.curveStart + spacing_;
  int32_t x_;
};

}  // namespace

int32_t CurveScaleE(int16_t rangeCode) { return 100000 * PowerOfTwo(rangeCode); }
int32_t CurveScaleB(int16_t rangeCode) { return 50000 * PowerOfTwo(rangeCode); }
int32_t CurveScale3D(int16_t rangeCode) {
  return 100000 * PowerOfTwo(rangeCode <= 3 ? rangeCode : 5);
}
uint16_t CurveArrowThickness(int16_t rangeCode) {
  return rangeCode >= 3 ? platform::NormWidth : platform::ThickWidth;
}

void DrawECurve() {
  const auto& w = plot::views.plotWindow;
  const uint16_t thickness = CurveArrowThickness(state::settings.rangeCode);
  CurveRun run(drawing.curves.eCurveTrace, CurveScaleE(state::settings.rangeCode),
               ui::terminal.colours.curveEColour);
  // The axis from the right edge to the dipole, and a vertical axis above the dipole.
  w.MoveTo(state::View().curveEnd, 0);
  w.LineTo(0, 0);
  w.LineTo(0, 300 * state::settings.rangeCode);
  // The label keeps its height in the half plane, where the axis reaches twice as far.
  w.TextAt(10, state::View().xHalfRange - 150, platform::Cp437("E"));
  run.Plane(
      AxisE, [&](int32_t x, int32_t y, real exact) { w.MoveTo(x, y, exact); },
      [&](int32_t x, int32_t y, real exact) { w.LineTo(x, y, exact); },
      [&](int32_t x, int32_t y, real, real exact) {
        w.VerticalArrow(x, 0, x, y, thickness, exact);
      });
}

void DrawBCurve() {
  const auto& w = plot::views.plotWindow;
  const uint16_t thickness = CurveArrowThickness(state::settings.rangeCode);
  CurveRun run(drawing.curves.bCurveTrace, CurveScaleB(state::settings.rangeCode),
               ui::terminal.colours.curveBColour);
  // The receding depth axis, dashed.
  platform::SetLineStyle(platform::DashedLn, 0, platform::NormWidth);
  w.MoveTo(0, 0);
  w.ObliqueLineTo(0, 100 * state::settings.rangeCode);
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
  w.TextAt(50, 100 * state::settings.rangeCode, platform::Cp437("H"));
  run.Plane(
      AxisB, [&](int32_t x, int32_t y, real exact) { w.ObliqueMoveTo(x, y, exact); },
      [&](int32_t x, int32_t y, real exact) { w.ObliqueLineTo(x, y, exact); },
      [&](int32_t x, int32_t y, real b, real exact) {
        w.ObliqueArrow(x, 0, x, y, thickness, LineStyleFor(b), exact);
      });
}

void DrawECurve3D() {
  const auto& v = plot::views.view3d;
  const uint16_t thickness = CurveArrowThickness(state::settings.rangeCode);
  CurveRun run(drawing.curves.eCurve3DTrace, CurveScale3D(state::settings.rangeCode),
               ui::terminal.colours.curveEColour);
  const ExactIfVector exactAt(v);
  // The curve lies in the field plane, the plane of the view's y and z axes.
  v.MoveTo(0, state::View().curveEnd, 0);
  v.LineTo(0, 0, 0);
  v.TextAt(0, 15, 150 * state::settings.rangeCode, platform::Cp437("E"));
  run.Spatial(
      AxisE, [&](int32_t x, int32_t z, real exact) { v.MoveTo(0, x, z, exactAt(0, x, exact)); },
      [&](int32_t x, int32_t z, real exact) { v.LineTo(0, x, z, exactAt(0, x, exact)); },
      [&](int32_t x, int32_t z, real, real exact) {
        v.Segment(0, x, 0, 0, x, z, thickness, platform::SolidLn, exactAt(0, x, exact));
      });
  ClearOutside3D();
}

void DrawBCurve3D() {
  const auto& v = plot::views.view3d;
  const uint16_t thickness = CurveArrowThickness(state::settings.rangeCode);
  CurveRun run(drawing.curves.bCurve3DTrace, CurveScale3D(state::settings.rangeCode),
               ui::terminal.colours.curveBColour);
  const ExactIfVector exactAt(v);
  // The axis perpendicular to the field plane: solid on one side of the dipole, dashed on the
  // other.
  v.MoveTo(state::View().curveEnd, 0, 0);
  v.LineTo(0, 0, 0);
  platform::SetLineStyle(platform::DashedLn, 0, platform::NormWidth);
  v.LineTo(-350 * state::settings.rangeCode, 0, 0);
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
  v.TextAt(-300 * state::settings.rangeCode, -30, 0, platform::Cp437("H"));
  // The curve shows -b, the magnetic component along the x axis of the view.
  run.Spatial(
      AxisB,
      [&](int32_t x, int32_t value, real exact) { v.MoveTo(-value, x, 0, exactAt(-exact, x, 0)); },
      [&](int32_t x, int32_t value, real exact) { v.LineTo(-value, x, 0, exactAt(-exact, x, 0)); },
      [&](int32_t x, int32_t value, real b, real exact) {
        v.Segment(0, x, 0, -value, x, 0, thickness, LineStyleFor(b), exactAt(-exact, x, 0));
      });
}

}  // namespace field
