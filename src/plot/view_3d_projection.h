#pragma once
// The projection of one point of the 3-D view, inline for the loops that project many points:
// the integer turn, the perspective and its rounding.
#include <cmath>
#include <cstdint>

#include "graphics/graph.h"
#include "platform/real.h"
#include "plot/view_3d.h"

namespace plot::projection {

// The divisors the program starts with.
inline constexpr int32_t startHorizontalDivisor = 16884;
inline constexpr int32_t startDepthDivisor = 15000;
inline constexpr int32_t startTiltDivisor = 16384;

// The turn with the sines and cosines of the view angles given. Products before divisions,
// truncating towards zero. The products are formed in 64 bits so that a point far outside the
// box cannot overflow; inside the box they fit 32 bits and the results are the same. With the
// divisors of the start the compiler divides by multiplying, which makes the turn of a point
// several times cheaper.
[[gnu::always_inline]] inline void TurnBy(int32_t horizontal, int32_t depth, int32_t tilt,
                                          int64_t ix, int64_t iy, int64_t iz, int64_t sa,
                                          int64_t ca, int64_t sb, int64_t cb, int32_t& h,
                                          int32_t& d, int32_t& v) {
  h = static_cast<int32_t>((ix * sa - iy * ca) / horizontal);
  const int64_t t = (ix * ca + iy * sa) / depth;
  d = static_cast<int32_t>((t * cb - iz * sb) / tilt);
  v = static_cast<int32_t>((t * sb + iz * cb) / tilt);
}

[[gnu::always_inline]] inline void Turn(int32_t horizontalDivisor, int32_t depthDivisor,
                                        int32_t tiltDivisor, int64_t ix, int64_t iy, int64_t iz,
                                        int64_t sa, int64_t ca, int64_t sb, int64_t cb, int32_t& h,
                                        int32_t& d, int32_t& v) {
  if (horizontalDivisor == startHorizontalDivisor && depthDivisor == startDepthDivisor &&
      tiltDivisor == startTiltDivisor) {
    TurnBy(startHorizontalDivisor, startDepthDivisor, startTiltDivisor, ix, iy, iz, sa, ca, sb, cb,
           h, d, v);
  } else {
    TurnBy(horizontalDivisor, depthDivisor, tiltDivisor, ix, iy, iz, sa, ca, sb, cb, h, d, v);
  }
}

inline real ClampTo(real v, real limit) {
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return v;
}

// One perspective offset in pixels: the fixed-point component over the eye distance plus depth.
inline real PerspectiveOffset(int32_t component, int32_t eyeDistance, int32_t d) {
  int32_t distance = eyeDistance + d;
  // A point at or behind the eye is treated as lying just in front of it: its offset runs into
  // the clamp of the screen instead of dividing by zero.
  if (distance <= 0) distance = 1;
  return static_cast<real>(component) / static_cast<real>(distance) /
         static_cast<real>(unitsPerPixel) * static_cast<real>(eyeDistance);
}

// The pixel of a turned point (h, d, v): the centre plus ClampTo(PerspectiveOffset(...), limit)
// of each axis, rounded (upwards on the screen for v). Each offset is the fraction
// component * eyeDistance / (distance * unitsPerPixel) of two whole numbers, so it is a whole
// number and a half or lies at least 1 / (2 * denominator) away from one; the rounding errors of
// the division chain above, and of a reciprocal and a product in doubles, are far smaller than
// that. So the doubles find the same pixel, and only an offset within a hair of a half (or
// numbers too large for the doubles) takes the chain itself.
[[gnu::always_inline]] inline platform::PointType PerspectivePixel(int32_t h, int32_t d, int32_t v,
                                                                   int32_t eyeDistance,
                                                                   int32_t centreX,
                                                                   int32_t centreY) {
  constexpr int32_t limitX = 800, limitY = 600;
  int32_t distance = eyeDistance + d;
  if (distance <= 0) distance = 1;
  const int64_t den = int64_t{distance} * unitsPerPixel;
  const int64_t numX = int64_t{h} * eyeDistance, numY = int64_t{v} * eyeDistance;
  constexpr int64_t numLimit = int64_t{1} << 50, denLimit = int64_t{1} << 36;
  const bool small =
      den < denLimit && numX < numLimit && numX > -numLimit && numY < numLimit && numY > -numLimit;
  const double inverse = small ? 1 / static_cast<double>(2 * den) : 0;
  // The offset plus a half: its whole part is the nearest whole number to the offset.
  auto nearest = [&](int64_t num, int32_t limit, int32_t& offset) {
    if (!small) return false;
    const double u = static_cast<double>(2 * num + den) * inverse;
    if (u >= limit + 1) {
      offset = limit;
      return true;
    }
    if (u <= -limit) {
      offset = -limit;
      return true;
    }
    int32_t below = static_cast<int32_t>(u);
    if (below > u) --below;
    constexpr double hair = 0x1p-30;
    offset = below;
    return u - below > hair && u - below < 1 - hair;
  };
  int32_t ox, oy;
  if (!nearest(numX, limitX, ox))
    ox = static_cast<int32_t>(platform::Round(
             static_cast<real>(centreX) +
             ClampTo(PerspectiveOffset(h, eyeDistance, d), static_cast<real>(limitX)))) -
         centreX;
  if (!nearest(numY, limitY, oy))
    oy = centreY - static_cast<int32_t>(platform::Round(
                       static_cast<real>(centreY) -
                       ClampTo(PerspectiveOffset(v, eyeDistance, d), static_cast<real>(limitY))));
  return {static_cast<int16_t>(centreX + ox), static_cast<int16_t>(centreY - oy)};
}

// The point in whole hundredths of a pixel, rounded to the nearest.
[[gnu::always_inline]] inline void ScaleToFixed(const View3D& view, real x, real y, real z,
                                                int32_t& ix, int32_t& iy, int32_t& iz) {
  ix = static_cast<int32_t>(platform::Round((x + view.shiftX) * view.scaleX));
  iy = static_cast<int32_t>(platform::Round((y + view.shiftY) * view.scaleY));
  iz = static_cast<int32_t>(platform::Round((z + view.shiftZ) * view.scaleZ));
}

// The screen point of (x, y, z) with the sines given, for the loops over many points.
[[gnu::always_inline]] inline platform::PointType ProjectPoint(const View3D& view, real x, real y,
                                                               real z, const TurnSines& sines) {
  int32_t ix, iy, iz;
  ScaleToFixed(view, x, y, z, ix, iy, iz);
  int32_t h, d, v;
  Turn(view.horizontalDivisor, view.depthDivisor, view.tiltDivisor, ix, iy, iz, sines.sa, sines.ca,
       sines.sb, sines.cb, h, d, v);
  return PerspectivePixel(h, d, v, view.eyeDistance, view.centreX, view.centreY);
}

}  // namespace plot::projection
