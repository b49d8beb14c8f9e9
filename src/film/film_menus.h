#pragma once
// The menus and counters of the film commands. They are part of the shell's menu set, which
// builds them with its own menus, resets them with its own and hands them to the film commands.
#include <cstdint>

#include "platform/real.h"
#include "ui/menu.h"

namespace film {

using platform::real;

// The place of the Film title in the menu bar: the film commands highlight it while they draw
// and put the pointer back below it.
inline constexpr int16_t kFilmBarTitle = 5;

struct FilmMenus {
  ui::PullDownMenu length;  // frames per period of a film recording
  ui::PullDownMenu list;    // the film list
  // timeStep saved while a film is recorded.
  real savedTimeStep = 0;
  // Frames recorded so far; loop counter while a film's files are erased.
  int16_t frameIndex = 0;
};

// The film length menu from its table, its corner at (x, y), in the language in force.
void BuildFilmLengthMenu(ui::PullDownMenu& menu, uint16_t x, uint16_t y);
// The film list with its heading and empty rows, its corner at (x, y).
void BuildFilmListMenu(ui::PullDownMenu& menu, uint16_t x, uint16_t y);
// The frames per period, in tens, of the entry chosen in the film length menu; 0 when none was.
int16_t TensOfFramesChosen(const ui::PullDownMenu& menu);

}  // namespace film
