#pragma once
// The shell's own globals, and the short names by which the shell reads the shared records.
#include <cstdint>
#include <string>

#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "state/sim_state.h"

namespace shell {

// The shell reads the shared records by their short names.
using plot::plotWindow;
using plot::view3d;
using state::kPeriod;
using state::SelectViewRange;
using state::sim;
using state::SimState;

// The values of the main-loop state code uiState.
namespace ui_state {
inline constexpr int16_t idle = 0;          // a command has just been carried out
inline constexpr int16_t chosen = 1;        // a title or an entry has been chosen
inline constexpr int16_t active = 14;       // a click in the drawing area adds a field line
inline constexpr int16_t stepForward = 66;  // "+" asks for a time step forward
inline constexpr int16_t stepBack = 67;     // "-" asks for a time step back
inline constexpr int16_t leftBar = 111;     // the pointer has left the menu bar downwards
}  // namespace ui_state

extern std::string commandArg;
extern int16_t pointX, pointY;

}  // namespace shell
