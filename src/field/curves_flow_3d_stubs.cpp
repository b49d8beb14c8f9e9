// Empty drawings until the curves, the energy flow and the 3-D scenery are built; the picture
// composition calls them already. Each function moves to its own file when it is built, and is
// then deleted here.
#include "field/curves.h"
#include "field/energy_flow.h"
#include "field/picture_3d.h"

namespace field {

void DrawECurve() {}
void DrawBCurve() {}
void DrawECurve3D() {}
void DrawBCurve3D() {}
void DrawEnergyFlow() {}
void FlowMarkAt(int16_t, int16_t) {}
void DrawFlowMark(int16_t, int16_t, int16_t, int16_t) {}
void ClassMark(int16_t, int16_t, int16_t) {}
void DrawFrame3D() {}
void RepaintWalls3D() {}
void DrawRings() {}
void ClearOutside3D() {}

}  // namespace field
