/*
 * Projects points of a world box to pixels and draws lines, text, arcs and sectors through that
 * projection. A point is shifted so that the box's middle is the origin, scaled to hundredths of a
 * pixel, turned with the sine table and put into perspective. Init must come first, since it fills
 * the table and sets the centre and eye distance. The drawing methods read the view angles from
 * the shared settings on each call, so the same view draws differently once those change. While a
 * vector picture is active, lines and arcs also carry points from ProjectExact, which skips the
 * rounding.
 */
#include "plot/view_3d.h"

#include <array>
#include <cmath>
#include <numbers>

#include "graphics/graph.h"
#include "graphics/vector_target.h"
#include "plot/view_3d_projection.h"
#include "state/sim_state.h"

namespace plot {

ViewAngles CurrentViewAngles() {
  return {state::settings.viewAzimuth, state::settings.viewElevation};
}

using namespace projection;

namespace {

constexpr real degree = std::numbers::pi_v<real> / 180.0L;

}  // namespace

void View3D::Init(uint16_t left_, uint16_t top_, uint16_t right_, uint16_t bottom_, int32_t eye,
                  real xMin_, real xMax_, real yMin_, real yMax_, real zMin_, real zMax_) {
  left = left_;
  top = top_;
  right = right_;
  bottom = bottom_;
  SetRange(xMin_, xMax_, yMin_, yMax_, zMin_, zMax_);
  // The centre comes from the size of the whole screen, not from the window's edges, so graphics
  // must be running by now. A 640 by 480 screen gives 339 and 219.
  centreX = platform::GetMaxX() / 2 + 20;
  centreY = platform::GetMaxY() / 2 - 20;
  // Kept in hundredths of a pixel like the turned coordinates, because the perspective adds the
  // depth to it.
  eyeDistance = unitsPerPixel * eye;
  BuildSineTable();
}

void View3D::SetRange(real xMin_, real xMax_, real yMin_, real yMax_, real zMin_, real zMax_) {
  xMin = xMin_;
  xMax = xMax_;
  yMin = yMin_;
  yMax = yMax_;
  zMin = zMin_;
  zMax = zMax_;
  // The edges must be in order, or the difference wraps round in 16 bits.
  const auto width = static_cast<uint16_t>(right - left);
  const auto height = static_cast<uint16_t>(bottom - top);
  // The horizontal width serves both horizontal axes.
  scaleX = static_cast<real>(width) / (xMax - xMin) * unitsPerPixel;
  // The scales are hundredths of a pixel per world unit, and no range may be empty. A width of 400
  // and a range of 0 to 8 give 5000.
  scaleY = static_cast<real>(width) / (yMax - yMin) * unitsPerPixel;
  scaleZ = static_cast<real>(height) / (zMax - zMin) * unitsPerPixel;
  // Moves the middle of the box to the origin, about which the view turns. For a range of 0 to 8
  // the shift is -4, so with scale 5000 the edge x = 8 becomes 20000, or 200 pixels.
  shiftX = (-xMin - xMax) / 2;
  shiftY = (-yMin - yMax) / 2;
  shiftZ = (-zMin - zMax) / 2;
}

void View3D::SelectViewport() const {
  platform::SetViewPort(static_cast<int16_t>(left), static_cast<int16_t>(top),
                        static_cast<int16_t>(right), static_cast<int16_t>(bottom), true);
}

// Sines are stored times 16384, so 30 degrees gives 8192. Only the first quarter is calculated;
// the others mirror or negate it and must be filled after it. This keeps the table exactly
// symmetric.
void View3D::BuildSineTable() {
  for (int i = 0; i <= 90; ++i)
    sinTable[i] = static_cast<int16_t>(platform::Round(std::sin(i * degree) * 16384.0L));
  for (int i = 91; i <= 180; ++i) sinTable[i] = sinTable[180 - i];
  for (int i = 181; i <= 270; ++i) sinTable[i] = static_cast<int16_t>(-sinTable[i - 180]);
  for (int i = 271; i <= 360; ++i) sinTable[i] = static_cast<int16_t>(-sinTable[360 - i]);
}

int16_t View3D::SinDeg(int16_t a) const {
  // The remainder keeps the sign of the angle, so a negative one is lifted by a full turn: -30
  // becomes 330.
  int32_t index = int32_t{a} % 360;
  if (index < 0) index += 360;
  return sinTable[index];
}

int16_t View3D::CosDeg(int16_t a) const {
  // The cosine is the sine 90 degrees further on, so one table serves both.
  int32_t index = (int32_t{a} + 90) % 360;
  if (index < 0) index += 360;
  return sinTable[index];
}

void View3D::ScaleToFixed(real x, real y, real z, int32_t& ix, int32_t& iy, int32_t& iz) const {
  projection::ScaleToFixed(*this, x, y, z, ix, iy, iz);
}

// A is the azimuth and B the elevation. Only tiltDivisor starts at the table's factor of 16384;
// the larger horizontalDivisor narrows the picture slightly and the smaller depthDivisor deepens
// it. With A = 90, ix = 10000 and iy = 0, h comes out as 9703.
void View3D::Rotate(int32_t ix, int32_t iy, int32_t iz, int16_t A, int16_t B, int32_t& h,
                    int32_t& d, int32_t& v) const {
  Turn(horizontalDivisor, depthDivisor, tiltDivisor, ix, iy, iz, SinDeg(A), CosDeg(A), SinDeg(B),
       CosDeg(B), h, d, v);
}

// Works out both axes and drops one; PerspectivePoint gives the pair for the same cost.
int16_t View3D::PerspectiveX(int32_t h, int32_t d, int32_t v) const {
  return PerspectivePixel(h, d, v, eyeDistance, centreX, centreY).x;
}

int16_t View3D::PerspectiveY(int32_t h, int32_t d, int32_t v) const {
  return PerspectivePixel(h, d, v, eyeDistance, centreX, centreY).y;
}

platform::PointType View3D::PerspectivePoint(int32_t h, int32_t d, int32_t v) const {
  return PerspectivePixel(h, d, v, eyeDistance, centreX, centreY);
}

// Looks up the angles and their sines for each point. Loops over many points take SinesOf once and
// use the overload with sines instead.
void View3D::Project(real x, real y, real z, int16_t& sx, int16_t& sy) const {
  const platform::PointType p = ProjectPoint(*this, x, y, z, SinesOf(CurrentViewAngles()));
  sx = p.x;
  sy = p.y;
}

platform::PointType View3D::Project(real x, real y, real z, ViewAngles angles) const {
  return Project(x, y, z, SinesOf(angles));
}

TurnSines View3D::SinesOf(ViewAngles angles) const {
  return {SinDeg(angles.azimuth), CosDeg(angles.azimuth), SinDeg(angles.elevation),
          CosDeg(angles.elevation)};
}

platform::PointType View3D::Project(real x, real y, real z, const TurnSines& sines) const {
  return ProjectPoint(*this, x, y, z, sines);
}

// Follows the steps of ProjectPoint in real numbers, without whole hundredths or truncated
// divisions. The angles come from the settings, so the result matches a pixel only if that was
// projected at the same angles.
platform::ExactPoint View3D::ProjectExact(real x, real y, real z) const {
  const real ix = (x + shiftX) * scaleX, iy = (y + shiftY) * scaleY, iz = (z + shiftZ) * scaleZ;
  const int16_t A = state::settings.viewAzimuth, B = state::settings.viewElevation;
  const real sa = SinDeg(A), ca = CosDeg(A), sb = SinDeg(B), cb = CosDeg(B);
  const real h = (ix * sa - iy * ca) / horizontalDivisor;
  const real t = (ix * ca + iy * sa) / depthDivisor;
  const real d = (t * cb - iz * sb) / tiltDivisor;
  const real v = (t * sb + iz * cb) / tiltDivisor;
  real distance = eyeDistance + d;
  if (distance <= 0) distance = 1;
  // Also turns hundredths into pixels: at depth 0, h = 20000 gives 200 pixels, and at a depth
  // equal to the eye distance it gives 100.
  const real scale = static_cast<real>(eyeDistance) / distance / unitsPerPixel;
  // The limits are those of PerspectivePixel, so both forms of a far point are held at the same
  // distance from the centre.
  return {centreX + ClampTo(h * scale, 800.0L), centreY - ClampTo(v * scale, 600.0L)};
}

int16_t View3D::ScreenX(real x, real y, real z) const {
  int16_t sx, sy;
  Project(x, y, z, sx, sy);
  return sx;
}

int16_t View3D::ScreenY(real x, real y, real z) const {
  int16_t sx, sy;
  Project(x, y, z, sx, sy);
  return sy;
}

// The unrounded point is only taken for a vector picture.
void View3D::MoveTo(real x, real y, real z) const {
  if (!platform::VectorPictureActive()) {
    int16_t sx, sy;
    Project(x, y, z, sx, sy);
    platform::MoveTo(sx, sy);
    return;
  }
  MoveTo(x, y, z, ProjectExact(x, y, z));
}

void View3D::LineTo(real x, real y, real z) const {
  if (!platform::VectorPictureActive()) {
    int16_t sx, sy;
    Project(x, y, z, sx, sy);
    platform::LineTo(sx, sy);
    return;
  }
  LineTo(x, y, z, ProjectExact(x, y, z));
}

void View3D::MoveTo(real x, real y, real z, const platform::ExactPoint& exact) const {
  int16_t sx, sy;
  Project(x, y, z, sx, sy);
  platform::MoveTo(sx, sy, exact);
}

void View3D::LineTo(real x, real y, real z, const platform::ExactPoint& exact) const {
  int16_t sx, sy;
  Project(x, y, z, sx, sy);
  platform::LineTo(sx, sy, exact);
}

void View3D::TextAt(real x, real y, real z, const std::string& text) const {
  int16_t sx, sy;
  Project(x, y, z, sx, sy);
  platform::OutTextXY(sx, sy, text);
}

void View3D::Segment(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2,
                     uint16_t thickness, uint16_t lineStyle) const {
  const bool vector = platform::VectorPictureActive();
  Segment(x1, y1, z1, x2, y2, z2, thickness, lineStyle,
          vector ? ProjectExact(x2, y2, z2) : platform::ExactPoint{});
}

void View3D::Segment(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2,
                     uint16_t thickness, uint16_t lineStyle,
                     const platform::ExactPoint& exactEnd) const {
  platform::SetLineStyle(lineStyle, 0, thickness);
  int16_t sx1, sy1, sx2, sy2;
  Project(x1, y1, z1, sx1, sy1);
  Project(x2, y2, z2, sx2, sy2);
  // A segment that spans less than two pixels on both axes is left out, but the line style is
  // still reset below.
  if (std::abs(sx2 - sx1) >= 2 || std::abs(sy2 - sy1) >= 2) {
    const bool vector = platform::VectorPictureActive();
    platform::Line(sx1, sy1, sx2, sy2, vector ? ProjectExact(x1, y1, z1) : platform::ExactPoint{},
                   exactEnd);
    // Set after the line, which is thus drawn in the caller's write mode; CopyPut stays in force
    // after the return.
    platform::SetWriteMode(platform::CopyPut);
  }
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
}

namespace {

// A meridian stands upright and its parameter is a turn in degrees; a parallel lies flat and its
// parameter is a height in world units.
enum class Circle { Meridian, Parallel };

// Sine and cosine of the whole degrees from -720 to 720, computed once: the arcs of the frame
// and the walls ask for the same angles in every picture.
constexpr int tableDegrees = 720;

struct DegreeTable {
  // Angle a is held at index a + 720, so -720 is the first entry and 720 the last, at 1440.
  std::array<real, 2 * tableDegrees + 1> sine, cosine;
};

const DegreeTable& Degrees() {
  // Built on the first call and kept from then on. These are full-precision sines for placing
  // points in the world, apart from the 16-bit table that turns the view.
  static const DegreeTable table = [] {
    DegreeTable t;
    for (int i = -tableDegrees; i <= tableDegrees; ++i) {
      t.sine[i + tableDegrees] = std::sin(i * degree);
      t.cosine[i + tableDegrees] = std::cos(i * degree);
    }
    return t;
  }();
  return table;
}

void DegreeSinCos(int angle, real& s, real& c) {
  if (angle < -tableDegrees || angle > tableDegrees) {
    s = std::sin(angle * degree);
    c = std::cos(angle * degree);
    return;
  }
  const DegreeTable& t = Degrees();
  s = t.sine[angle + tableDegrees];
  c = t.cosine[angle + tableDegrees];
}

int ArcPoints(const View3D& view, Circle kind, real r, int16_t fromDeg, int16_t toDeg,
              int16_t param, bool withApex, ArcPointList& pts, ArcExactList* exact = nullptr) {
  if (fromDeg > toDeg) return 0;
  // One place is kept back for the apex. A full circle needs 361 points and fits; a span of 0 to
  // 720 stops after 365.
  const int room = withApex ? maxArcPoints - 1 : maxArcPoints;
  real sinPhi, cosPhi;
  DegreeSinCos(param, sinPhi, cosPhi);
  const TurnSines sines = view.SinesOf(CurrentViewAngles());
  int n = 0;
  for (int theta = fromDeg; theta <= toDeg && n < room; ++theta, ++n) {
    real s, c;
    DegreeSinCos(theta, s, c);
    // A meridian's turn starts at the y axis: turn 0 lies in the plane x = 0, and turn 90 with r =
    // 2 starts at (2, 0, 0) and rises to (0, 0, 2). A parallel's angle starts at the x axis
    // instead.
    const real x = kind == Circle::Meridian ? r * c * sinPhi : r * c;
    const real y = kind == Circle::Meridian ? r * c * cosPhi : r * s;
    const real z = kind == Circle::Meridian ? r * s : static_cast<real>(param);
    pts[n] = ProjectPoint(view, x, y, z, sines);
    if (exact) (*exact)[n] = view.ProjectExact(x, y, z);
  }
  if (withApex) {
    // The apex is the world origin whatever the height, so a filled parallel is flat only at
    // height 0.
    view.Project(0, 0, 0, pts[n].x, pts[n].y);
    if (exact) (*exact)[n] = view.ProjectExact(0, 0, 0);
    ++n;
  }
  return n;
}

void DrawArc(const View3D& view, Circle kind, real r, int16_t fromDeg, int16_t toDeg, int16_t param,
             bool filled) {
  ArcPointList pts;
  ArcExactList exact;
  const bool vector = platform::VectorPictureActive();
  const int n =
      ArcPoints(view, kind, r, fromDeg, toDeg, param, filled, pts, vector ? &exact : nullptr);
  // An arc whose start lies beyond its end has no points, not even the apex, and nothing is drawn.
  if (n == 0) return;
  const platform::ExactPoint* exactPoints = vector ? exact.data() : nullptr;
  if (filled)
    platform::FillPoly(static_cast<uint16_t>(n), pts.data(), exactPoints);
  else
    platform::DrawPoly(static_cast<uint16_t>(n), pts.data(), exactPoints);
}

}  // namespace

// The points are projected at the angles of the settings, not at angles of the caller's choice.
int MeridianPoints(const View3D& view, real r, int16_t fromDeg, int16_t toDeg, int16_t turnDeg,
                   bool withApex, ArcPointList& points) {
  return ArcPoints(view, Circle::Meridian, r, fromDeg, toDeg, turnDeg, withApex, points);
}

int ParallelPoints(const View3D& view, real r, int16_t fromDeg, int16_t toDeg, int16_t height,
                   bool withApex, ArcPointList& points) {
  return ArcPoints(view, Circle::Parallel, r, fromDeg, toDeg, height, withApex, points);
}

// The radius is in world units, so unequal scales of the axes stretch the circle into an ellipse.
// The outline stays open unless the degrees go full circle.
void View3D::VerticalArc(real r, int16_t fromDeg, int16_t toDeg, int16_t turnDeg) const {
  DrawArc(*this, Circle::Meridian, r, fromDeg, toDeg, turnDeg, false);
}

void View3D::FilledVerticalSector(real r, int16_t fromDeg, int16_t toDeg, int16_t turnDeg) const {
  DrawArc(*this, Circle::Meridian, r, fromDeg, toDeg, turnDeg, true);
}

void View3D::HorizontalArc(real r, int16_t fromDeg, int16_t toDeg, int16_t height) const {
  DrawArc(*this, Circle::Parallel, r, fromDeg, toDeg, height, false);
}

// The fill closes through the origin, which ArcPoints appends as the last point.
void View3D::FilledHorizontalSector(real r, int16_t fromDeg, int16_t toDeg, int16_t height) const {
  DrawArc(*this, Circle::Parallel, r, fromDeg, toDeg, height, true);
}

}  // namespace plot
