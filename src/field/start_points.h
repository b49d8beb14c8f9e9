#pragma once
// The start points of a picture's field lines and the radii of its 3-D rings, both placed
// around the extrema of the radiation field on the x axis.
#include <array>
#include <cstdint>

#include "platform/real.h"

namespace field {

using platform::real;

// Ends the start-point and ring-radius tables; readers stop at the first entry equal to it.
inline constexpr real endMark = 666666;

// The room of the tables in the whole plane; the half plane has twice the room.
inline constexpr int extremaRoom = 21;
inline constexpr int tableRoom = 90;
using PointTable = std::array<real, 2 * tableRoom + 1>;

// The tables of the present picture's axis: the extrema found, in increasing x, and how many
// of them are in use; the start points and the ring radii (in pairs), each followed by endMark.
struct StartPointTables {
  std::array<real, 2 * extremaRoom> extrema{};
  int16_t extremaCount = 0;
  PointTable startPoints{endMark};
  PointTable ringRadii{endMark};

  void Reset() { *this = StartPointTables{}; }
  bool operator==(const StartPointTables&) const = default;
};
// Global because the picture, the dump and the 3-D rings all read the one set of the picture
// on the screen.
extern StartPointTables startTables;

// Fills extrema for the instant simTime. Draws nothing, so it may run before the picture's
// background is drawn.
void SearchExtrema();
// Looks for extrema among n samples of the radiation term, sample j taken at x = a + j, and
// appends their refined positions to extrema. Extrema beyond the table's room are ignored.
void ScanExtrema(real a, const real* samples, int16_t n);
void BuildStartPoints();
void BuildRingRadii();

}  // namespace field
