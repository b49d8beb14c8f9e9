#pragma once
// The keys of the drawing area ("+" and "-" step the picture, Enter adds a field line at the
// pointer, the arrows move the pointer, ESC sends it to the menu bar) and the extra field line
// through a point that a click or Enter asks for.
#include <cstdint>

namespace shell {

// Reads one key and acts on it; called by the main loop whenever a key is waiting. True for
// ESC, which asks for the menu bar.
bool HandleKey();

// The nearest multiple of twice the cursor step, counted from the screen's top-left corner:
// where a right-button click at v puts the point.
int16_t SnapToLattice(uint16_t v, int16_t cursorStep);

// Clears the status line and adds the field line through (pointX, pointY); in 3-D nothing is
// added. The pointer is hidden meanwhile.
void AddLineAtPoint();

}  // namespace shell
