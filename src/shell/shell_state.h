#pragma once
// The short names by which the shell reads the shared records.
#include <cstdint>
#include <string>

#include "plot/views.h"
#include "state/sim_state.h"

namespace shell {

using plot::views;
using state::filmWords;
using state::kPeriod;
using state::loop;
using state::LoopState;
using state::screen;
using state::SelectViewRange;
using state::settings;
using state::Settings;

}  // namespace shell
