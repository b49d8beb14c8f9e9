#include "plot/views.h"

namespace plot {

PlotViews views;

}  // namespace plot
