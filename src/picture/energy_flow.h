#pragma once
// The directions and magnitude classes of the energy flow (Poynting vector) over the picture.
#include <array>
#include <cstdint>

#include "formats/json_fwd.h"
#include "platform/real.h"

namespace field {

void DrawEnergyFlow();
void FlowMarkAt(int16_t column, int16_t row);
void DrawFlowMark(int16_t column, int16_t row, int16_t cls, int16_t colour);
void ClassMark(int16_t column, int16_t row, int16_t cls);

// The magnitude class 1..6 of an energy flow of magnitude m; a magnitude equal to a level
// falls into the lower class.
int16_t FlowClass(platform::real m);

// The stroke direction of the mark being drawn, in pixels per unit of stroke length (set by
// FlowMarkAt, read by DrawFlowMark).
extern platform::real flowDx, flowDy;

// What the last picture's energy flow did: the grid points computed, the marks drawn in each
// class (index 1..6), and the class and grid point of the last point computed.
extern int16_t flowPointsComputed;
extern std::array<int16_t, 7> flowMarksPerClass;
extern int16_t lastFlowClass, lastFlowColumn, lastFlowRow;

// Adds "curves", "energyFlow" and "rings3D", the counts of the last picture, to the state dump.
void DumpCurvesAndFlow(platform::Json& dump);

}  // namespace field
