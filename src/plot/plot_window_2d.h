#pragma once
// The 2-D plot window: a world rectangle mapped onto a screen rectangle, with an oblique
// axis for the pseudo-perspective drawings and the arrows of the curves.
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "graphics/graph.h"
#include "platform/real.h"

namespace plot {

using platform::real;

// Sine and cosine of the oblique axis, at 67.5 degrees.
inline const real obliqueSin = std::sin(3.0L * std::numbers::pi_v<real> / 8.0L);
inline const real obliqueCos = std::cos(3.0L * std::numbers::pi_v<real> / 8.0L);

// A screen coordinate as the 16 bits of the screen points hold it: held within +-32766, rounded.
inline real ClampScreen(real v) {
  constexpr real screenLimit = 32766.0L;
  if (v > screenLimit) return screenLimit;
  if (v < -screenLimit) return -screenLimit;
  return v;
}
inline int16_t ClampRound(real v) { return static_cast<int16_t>(platform::Round(ClampScreen(v))); }

struct PlotWindow2D {
  uint16_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t marginX = 0, marginY = 0;
  real xMin = 0, xMax = 1, yMin = 0, yMax = 1, scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;

  void Init(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, real xMin, real xMax,
            real yMin, real yMax);
  void SetRange(real xMin, real xMax, real yMin, real yMax);
  // Inline: the tracing converts every point it stores.
  int16_t ToScreenX(real x) const { return ClampRound(x * scaleX + offsetX); }
  int16_t ToScreenY(real y) const { return ClampRound(offsetY - y * scaleY); }
  int16_t ToScreenXInt(int32_t x) const;
  int16_t ToScreenYInt(int32_t y) const;
  int16_t ObliqueX(real x, real y) const;
  int16_t ObliqueY(real x, real y) const;
  // The plain and the oblique mapping before rounding (clamped as the pixels are), for vector
  // pictures.
  platform::ExactPoint ToScreenExact(real x, real y) const;
  platform::ExactPoint ObliqueExact(real x, real y) const;
  real ToWorldX(int16_t sx) const;
  real ToWorldY(int16_t sy) const;
  void MoveTo(real x, real y) const;
  void LineTo(real x, real y) const;
  void TextAt(real x, real y, const std::string& text) const;  // CP437 text
  void ObliqueMoveTo(real x, real y) const;
  void ObliqueLineTo(real x, real y) const;
  // A curve's points: the pixels are those of (x, y), a vector picture gets (x, yExact), the
  // value y was rounded from.
  void MoveTo(real x, real y, real yExact) const;
  void LineTo(real x, real y, real yExact) const;
  void ObliqueMoveTo(real x, real y, real yExact) const;
  void ObliqueLineTo(real x, real y, real yExact) const;
  // The arrows of the curves; a vector picture gets the tip at y2Exact when it is given.
  void VerticalArrow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t thickness,
                     real y2Exact = std::numeric_limits<real>::quiet_NaN()) const;
  void ObliqueArrow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t thickness,
                    uint16_t lineStyle,
                    real y2Exact = std::numeric_limits<real>::quiet_NaN()) const;

  bool operator==(const PlotWindow2D&) const = default;
};

}  // namespace plot
