#pragma once
// The two mappings of the drawing area: the plot window of the 2-D picture and the 3-D view.
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"

namespace plot {

// Both are set up by the shell for the present view range.
struct PlotViews {
  PlotWindow2D plotWindow;
  View3D view3d;

  void Reset() { *this = PlotViews{}; }
  bool operator==(const PlotViews&) const = default;
};
// Global because every drawing part maps through the one drawing area on the screen; the
// tracing threads get a copy in their snapshot instead.
extern PlotViews views;

}  // namespace plot
