#pragma once
// The 3-D scenery: the cut-open sphere with its two walls and floor, and the magnetic rings.
#include <cstdint>
#include <vector>

namespace field {

void DrawFrame3D();
void RepaintWalls3D();
void DrawRings();
void ClearOutside3D();
// The drawing area with nothing but the 3-D scenery, as the first 3-D picture after the 2-D one
// finds it, with the 2-D grid marked as drawn as the program leaves it. With keep, the scenery
// is kept there as well, and a later call with the same keep (on the same settings) puts it
// back instead of drawing it anew.
void SceneryAsAfter2D(std::vector<uint8_t>* keep = nullptr);

// The counts of the rings drawn are kept with the picture's lines (PictureLines).

}  // namespace field
