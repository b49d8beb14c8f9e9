#pragma once
// The concrete menus of the program: the bar, its pull-down menus with their entry texts and
// descriptions, the commands behind the entries, the reset to the initial settings and the
// redraw of the whole screen after a change of the colour set.
#include <cstdint>

#include "film/film_menus.h"
#include "platform/real.h"
#include "ui/menu.h"

namespace shell {

using platform::real;

// The bar and the film commands' menus and counters are kept below the shell, where the film
// commands reach them; the shell builds and resets them with its own menus.
using film::filmLengthMenu;
using film::filmListMenu;
using film::frameIndex;
using film::savedTimeStep;
using ui::menuBar;

extern ui::PullDownMenu fileMenu;     // bar title 1
extern ui::PullDownMenu serviceMenu;  // bar title 2, in its 2-D or 3-D variant
extern ui::PullDownMenu rangeMenu;    // bar title 3
extern ui::PullDownMenu viewMenu;     // bar title 4
extern ui::PullDownMenu filmMenu;     // bar title 5
extern ui::PullDownMenu stepsMenu;    // bar title 6

// The entry of stepsMenu (4 to 10) that matches timeStep; it carries the check mark.
extern int16_t stepsMenuItem;

// The entry of stepsMenu (4 to 10) whose time step equals step, or 0 when none does.
int16_t StepsEntryFor(real step);
// The time step of stepsMenu entry 4 to 10.
real TimeStepOfEntry(int16_t entry);

void BuildMenus();
void BuildServiceMenu2D();
void BuildServiceMenu3D();
// Carries out bar title 1 to 6: opens its menu and runs the command of the chosen entry.
void RunMenu(int16_t title);
// The command "      N E U   ".
void ResetToInitialSettings();
// The colour roles of the screen and the colours of the film player's panel for the present
// colour set (monoDisplay).
void ApplyColourSet();
// Redraws the whole screen after the colour set has changed.
void RedrawAll();
// The whole screen anew up to the picture: status line, menus, frames, the 3-D scenery. The
// pointer stays hidden.
void RedrawScreenFrame();

// The half plane or the whole plane, with the Anzeige entry that switches it; the ranges follow.
// The half plane is a 2-D view only.
void SetHalfPlane(bool half);
// The world ranges of the drawing area for the present view range, as the 2-D window and the
// 3-D view take them.
void InitDrawingWindows();
void RangeDrawingWindows();

// Test hook: back to the state before BuildMenus. The program never calls it.
void ResetMenusForTests();

}  // namespace shell
