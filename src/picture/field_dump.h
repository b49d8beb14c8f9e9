#pragma once
// The field lines, start points, ring radii, extrema and grid state of the current picture
// for the state dump.
#include "formats/json_fwd.h"

namespace field {

// Adds "lines", "startPoints", "ringRadii", "extrema" and "gridDrawn" to the dump object.
void DumpState(platform::Json& dump);

}  // namespace field
