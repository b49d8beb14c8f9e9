#pragma once
// The curves E(t,x,y=0) and B(t,x,y=0) along the equatorial axis, in the plane and in 3-D.
namespace field {

void DrawECurve();
void DrawBCurve();
void DrawECurve3D();
void DrawBCurve3D();

}  // namespace field
