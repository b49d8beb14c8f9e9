#pragma once
// The concrete menus of the program: the bar and its pull-down menus, each built from a table of
// entry texts, descriptions and commands, the commands behind the entries, the reset to the
// initial settings and the redraw of the whole screen after a change of the colour set.
#include <cstdint>

#include "film/film_menus.h"
#include "platform/real.h"
#include "ui/menu.h"

namespace shell {

using platform::real;
using ui::menuBar;

// The pull-down menus of the bar; none for its blank last title.
enum class MenuId : uint8_t { none, file, service, range, view, film, steps };

// What an entry of a pull-down menu does. An entry is found by its command, never by its place,
// so that a new entry is one more row of its menu's table.
enum class Command : uint8_t {
  none,  // a separator line
  // Datei
  newStart,
  stop,
  // Service
  colourSet,
  extraLine,
  deleteLastLine,
  grid,
  language,
  // Bildbereich; the entry's value is the view range.
  viewRange,
  // Anzeige: the switches, whose texts say what choosing them will do.
  threeD,
  curves,
  energyFlow,
  halfPlane,
  // Film
  recordFilm,
  showFilm,
  deleteFilm,
  runOrHalt,
  // Rechnung; the value of a steps entry is its number of steps per period.
  stepForward,
  stepBack,
  stepsPerPeriod,
};

// The pull-down menus of the program and the one mark that the settings do not give.
struct MenuSet {
  ui::PullDownMenu file, service, range, view, film, steps;
  film::FilmMenus filmMenus;
  // The Rechnung entry with the check mark: the one of the time step in force, or the one chosen
  // last while a time step of no entry (a film's) is in force.
  int16_t stepsEntry = 0;
  // The Service menu is built in its 3-D variant.
  bool service3D = false;

  MenuSet();
  // Back to the state before BuildMenus, the bar with it.
  void Reset();
};

// The one set of menus of the one screen; global, as the bar is, because every command may
// rebuild any menu (a change of language or colour set rebuilds them all).
extern MenuSet menus;

// The place of the bar title of a pull-down menu.
int16_t TitleOf(MenuId menu);
// True when bar title `title` has a pull-down menu below it.
bool HasMenu(int16_t title);
// The place of the entry with this command in the menu, as the settings now build it; value
// tells the view ranges and the steps entries apart. 0 when the menu has no such entry.
int16_t EntryOf(MenuId menu, Command command, int16_t value = 0);

// The number of steps per period as its Rechnung entry sets it: time step and check mark.
void ChooseStepsPerPeriod(int16_t stepsPerPeriod);

void BuildMenus();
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

}  // namespace shell
