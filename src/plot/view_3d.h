#pragma once
// The 3-D view: a world box scaled to fixed-point units, turned by azimuth and elevation
// with a sine table of whole degrees and projected in central perspective.
#include <array>
#include <cstdint>
#include <string>

#include "graphics/graph.h"
#include "platform/real.h"

namespace plot {

using platform::real;

inline constexpr int32_t unitsPerPixel = 100;

// The angles of the view in whole degrees: about the vertical axis, and of the eye above the
// floor.
struct ViewAngles {
  int16_t azimuth = 210;
  int16_t elevation = 15;
  bool operator==(const ViewAngles&) const = default;
};
// The angles the settings give.
ViewAngles CurrentViewAngles();

// The table's sines and cosines of the view angles, as the turn takes them.
struct TurnSines {
  int64_t sa = 0, ca = 0, sb = 0, cb = 0;
};

struct View3D {
  uint16_t left = 0, top = 0, right = 0, bottom = 0;
  real xMin = 0, xMax = 1, yMin = 0, yMax = 1, zMin = 0, zMax = 1;
  real scaleX = 1, scaleY = 1, scaleZ = 1, shiftX = 0, shiftY = 0, shiftZ = 0;
  std::array<int16_t, 361> sinTable{};
  int32_t centreX = 0, eyeDistance = 0, centreY = 0;
  // The divisors of the turn.
  int32_t horizontalDivisor = 16884, depthDivisor = 15000, tiltDivisor = 16384;

  void Init(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, int32_t eye, real xMin,
            real xMax, real yMin, real yMax, real zMin, real zMax);
  void SetRange(real xMin, real xMax, real yMin, real yMax, real zMin, real zMax);
  void SelectViewport() const;
  void BuildSineTable();
  int16_t SinDeg(int16_t a) const;
  int16_t CosDeg(int16_t a) const;
  void ScaleToFixed(real x, real y, real z, int32_t& ix, int32_t& iy, int32_t& iz) const;
  void Rotate(int32_t ix, int32_t iy, int32_t iz, int16_t A, int16_t B, int32_t& h, int32_t& d,
              int32_t& v) const;
  int16_t PerspectiveX(int32_t h, int32_t d, int32_t v) const;
  int16_t PerspectiveY(int32_t h, int32_t d, int32_t v) const;
  platform::PointType PerspectivePoint(int32_t h, int32_t d, int32_t v) const;
  // Both screen coordinates of one world point in one pass (the same results as ScreenX and
  // ScreenY).
  void Project(real x, real y, real z, int16_t& sx, int16_t& sy) const;
  // The screen point of (x, y, z) at the given angles, as Project gives it.
  platform::PointType Project(real x, real y, real z, ViewAngles angles) const;
  // The same with the sines of the angles looked up once for many points.
  TurnSines SinesOf(ViewAngles angles) const;
  platform::PointType Project(real x, real y, real z, const TurnSines& sines) const;
  // The same projection without any rounding (the sines of the table, no whole hundredths of a
  // pixel), for vector pictures.
  platform::ExactPoint ProjectExact(real x, real y, real z) const;
  int16_t ScreenX(real x, real y, real z) const;
  int16_t ScreenY(real x, real y, real z) const;
  void MoveTo(real x, real y, real z) const;
  void LineTo(real x, real y, real z) const;
  void TextAt(real x, real y, real z, const std::string& text) const;
  // The curves' points: the pixels are those of the point, a vector picture gets the exact one.
  void MoveTo(real x, real y, real z, const platform::ExactPoint& exact) const;
  void LineTo(real x, real y, real z, const platform::ExactPoint& exact) const;
  void Segment(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2,
               uint16_t thickness, uint16_t lineStyle) const;
  // A segment whose end a vector picture takes at the exact position exactEnd.
  void Segment(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2,
               uint16_t thickness, uint16_t lineStyle, const platform::ExactPoint& exactEnd) const;
  void VerticalArc(real r, int16_t fromDeg, int16_t toDeg, int16_t turnDeg) const;
  void FilledVerticalSector(real r, int16_t fromDeg, int16_t toDeg, int16_t turnDeg) const;
  void HorizontalArc(real r, int16_t fromDeg, int16_t toDeg, int16_t height) const;
  void FilledHorizontalSector(real r, int16_t fromDeg, int16_t toDeg, int16_t height) const;

  bool operator==(const View3D&) const = default;
};

// The point list of an arc or sector: at most this many projected points.
inline constexpr int maxArcPoints = 366;
using ArcPointList = std::array<platform::PointType, maxArcPoints>;

// The projected points of the whole degrees fromDeg..toDeg of a meridian circle of radius r
// turned by turnDeg about the vertical axis, or of a horizontal circle of radius r at the given
// height; withApex appends the origin, as for a filled sector. Returns the number of points:
// none when fromDeg > toDeg, and the list ends when it is full.
int MeridianPoints(const View3D& view, real r, int16_t fromDeg, int16_t toDeg, int16_t turnDeg,
                   bool withApex, ArcPointList& points);
// exact (when given) receives the same points unrounded.
using ArcExactList = std::array<platform::ExactPoint, maxArcPoints>;
int ParallelPoints(const View3D& view, real r, int16_t fromDeg, int16_t toDeg, int16_t height,
                   bool withApex, ArcPointList& points);

}  // namespace plot
