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

using state::LoopState;

extern std::string commandArg;
extern int16_t pointX, pointY;

}  // namespace shell
