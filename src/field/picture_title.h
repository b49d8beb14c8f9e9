#pragma once
// The instant and the view range of the picture as the window title tells them:
// "t = 3/20 T – 1 Wellenlänge" (UTF-8).
#include <cstdint>
#include <string>

#include "platform/real.h"

namespace field {

// simTime as a fraction of the period in the steps of timeStep, and the view range as the
// Bildbereich menu names it.
std::string InstantTitle(platform::real simTime, platform::real timeStep, int16_t rangeCode);

// The same with the number of field lines, as a screen reader says the picture:
// "t = 3/20 T, 1 Wellenlänge, 18 Feldlinien".
std::string PictureText(platform::real simTime, platform::real timeStep, int16_t rangeCode,
                        int lineCount);

// Hands the title of the present picture and settings to the window, and its words to the
// backend.
void ShowInstantInTitle();

}  // namespace field
