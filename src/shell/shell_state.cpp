#include "shell/shell_state.h"

namespace shell {

std::string commandArg;
int16_t pointX = 0, pointY = 0;
plot::PlotWindow2D plotWindow;
plot::View3D view3d;

}  // namespace shell
