#pragma once
// The short names by which the shell reads the shared records.
#include <cstdint>
#include <string>

#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "state/sim_state.h"

namespace shell {

using plot::plotWindow;
using plot::view3d;
using state::filmWords;
using state::kPeriod;
using state::loop;
using state::LoopState;
using state::screen;
using state::SelectViewRange;
using state::settings;
using state::Settings;

}  // namespace shell
