#pragma once
// The instant of the picture as the menu bar's right end and the window title tell it:
// "t = 3/20 T" in the bar, "t = 3/20 T – 1 Wellenlänge" in the title (UTF-8).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/real.h"

namespace field {

// simTime as a fraction of the period in the steps of timeStep ("t = 3/20 T", between two steps
// "t = 3,5/20 T"); empty without a step length.
std::string InstantText(platform::real simTime, platform::real timeStep);

// The instant and the view range as the Bildbereich menu names it.
std::string InstantTitle(platform::real simTime, platform::real timeStep, int16_t rangeCode);

// The forms of the instant offered to the menu bar, the fuller first: "t = 12,5/70 T",
// "t=12,5/70 T", "t=12,5/70T", "12,5/70T".
std::vector<std::string> InstantLabels(platform::real simTime, platform::real timeStep);

// The most steps per period the Rechnung menu offers.
inline constexpr long kMostStepsPerPeriod = 70;
// The forms of the widest instant a running picture may reach, between the last two steps at
// the most steps per period ("t = 69,9/70 T", ...): the running label keeps the form of the
// first of these that fits.
std::vector<std::string> WidestRunningLabels();

// The instant and the view range with the number of field lines, as a screen reader says the
// picture: "t = 3/20 T, 1 Wellenlänge, 18 Feldlinien".
std::string PictureText(platform::real simTime, platform::real timeStep, int16_t rangeCode,
                        int lineCount);

// Hands the instant of the present picture and settings to the window title and the menu bar,
// and the picture in words to the backend.
void ShowInstant();
// Hands only the picture in words to the backend (after a line was added or removed).
void TellPicture();

}  // namespace field
