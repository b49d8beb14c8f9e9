#pragma once
// The curves E(t,x,y=0) and B(t,x,y=0) along the equatorial axis, in the plane and in 3-D.
#include <cstdint>

namespace field {

void DrawECurve();
void DrawBCurve();
void DrawECurve3D();
void DrawBCurve3D();

// Scale factors of the curves (world metres per field unit) for a view range, 32-bit integers:
// 100000 and 50000 times 2^rangeCode in the plane, 100000 times 2^rangeCode in 3-D with the
// factor 2^5 at range 4.
int32_t CurveScaleE(int16_t rangeCode);
int32_t CurveScaleB(int16_t rangeCode);
int32_t CurveScale3D(int16_t rangeCode);
// Thick arrows at ranges 1 and 2, normal ones beyond.
uint16_t CurveArrowThickness(int16_t rangeCode);

// What the last drawing of each curve did: the first and last x of the curve, the arrow
// positions it passed (counted, the first and the last), drawn or too short to draw.
struct CurveTrace {
  int32_t scale = 0;
  int16_t firstX = 0, lastX = 0;
  int16_t arrowPositions = 0, firstArrowX = 0, lastArrowX = 0;

  bool operator==(const CurveTrace&) const = default;
};

}  // namespace field
