#pragma once
// The menus and counters of the film commands. The shell builds the menus with the others and
// puts them back to their initial state with the others.
#include <cstdint>

#include "platform/real.h"
#include "ui/menu.h"

namespace film {

using platform::real;

extern ui::PullDownMenu filmLengthMenu;  // frames per period of a film recording
extern ui::PullDownMenu filmListMenu;    // the film list

// timeStep saved while a film is recorded.
extern real savedTimeStep;
// Frames recorded so far; loop counter while a film's files are erased.
extern int16_t frameIndex;

}  // namespace film
