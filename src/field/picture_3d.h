#pragma once
// The 3-D scenery: the cut-open sphere with its two walls and floor, and the magnetic rings.
namespace field {

void DrawFrame3D();
void RepaintWalls3D();
void DrawRings();
void ClearOutside3D();

}  // namespace field
