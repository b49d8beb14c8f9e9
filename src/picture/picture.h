#pragma once
// Composition of one picture at the present instant and the time steps; extra lines, deletion
// and the orientation grid; the 3-D scenery. The shell calls these from its start-up, its main
// loop and its menu commands.
#include <cstdint>

#include "platform/real.h"

namespace field {

using platform::real;

void InitFieldModule();
void DrawDipole(int16_t column, int16_t row, int16_t radius);
void DrawPicture();
void NextStep();
void PreviousStep();
void RedrawStep();
// Releases every line of the list without erasing it (the list becomes empty).
void ReleaseAllLines();
// Fills the extrema for the instant simTime (SearchExtrema); the grid is taken away and shown
// again around the search, as the DOS version did.
void FindExtrema();
// What FindExtrema draws around the search.
void RefreshGridAsFindExtrema();

// The state of a fresh start for the field and the picture: no lines (none traced ahead either),
// no start points, rings or maxima, no grid on the screen, the curves and the counts of the
// energy flow and the rings cleared, the plot window and 3-D view not set up, and the tracing
// threads chosen by the processors.
void ResetPictureState();

void AddLineThrough(real x, real y);
// Adds and draws the line that crosses the x axis at distance s from the dipole, as a line
// through a chosen point is added.
void AddLineFromAxis(real s);
void DeleteLastLine();
void ShowGrid();
void HideGrid();

// DrawFrame3D: see picture_3d.h.

}  // namespace field
