#pragma once
// The mouse pointer as the window and browser backends draw it over the presented picture
// (never into display memory).
#include <cstdint>
#include <vector>

#include "formats/json_fwd.h"
#include "machine/mouse_driver.h"

namespace platform {

// Draws the pointer arrow with its tip at (x, y) into a frame of 0xRRGGBB pixels.
void DrawPointerArrow(std::vector<uint32_t>& frame, int width, int height, int x, int y);

// True when the two pointer states look the same on the presented picture.
bool SamePicturePointer(const PointerState& a, const PointerState& b);

// The pointer as the state dumps show it: x, y, buttons, visible.
Json PointerJson(const PointerState& p);

}  // namespace platform
