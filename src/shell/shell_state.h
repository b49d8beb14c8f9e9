#pragma once
// The shell's own globals that other parts draw through or read.
#include <cstdint>
#include <string>

#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"

namespace shell {

extern std::string commandArg;
extern int16_t pointX, pointY;
extern plot::PlotWindow2D plotWindow;
extern plot::View3D view3d;

}  // namespace shell
