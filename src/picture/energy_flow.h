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

// Adds "curves", "energyFlow" and "rings3D", the counts of the last picture, to the state dump.
void DumpCurvesAndFlow(platform::Json& dump);

}  // namespace field
