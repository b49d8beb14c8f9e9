#pragma once
// Extra field lines through chosen points, deletion of the last lines, and the orientation
// grid (AddLineThrough, DeleteLastLine, ShowGrid and HideGrid are declared in picture.h).
#include <cstdint>

#include "picture/picture.h"
#include "platform/real.h"

namespace field {

using platform::real;

// The result of FindAxisCrossing when the line through the point does not reach the axis.
inline constexpr real noAxisCrossing = 5555;

// The distance from the dipole at which the field line through the whole-metre point (a, b)
// meets the x axis, or noAxisCrossing.
real FindAxisCrossing(int16_t a, int16_t b);

// Removes line i (counted from 0) of the list, erasing its picture; the later lines move up.
void DeleteLine(std::size_t i);

}  // namespace field
