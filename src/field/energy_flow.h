#pragma once
// The directions and magnitude classes of the energy flow (Poynting vector) over the picture.
#include <cstdint>

namespace field {

void DrawEnergyFlow();
void FlowMarkAt(int16_t column, int16_t row);
void DrawFlowMark(int16_t column, int16_t row, int16_t cls, int16_t colour);
void ClassMark(int16_t column, int16_t row, int16_t cls);

}  // namespace field
