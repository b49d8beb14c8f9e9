#pragma once
// A headless screen as the program's start-up leaves it, for the tests and the benchmarks:
// graphics on the null backend, the settings, screen areas and colours, and the one plot
// window and 3-D view on the drawing area.
#include "field/picture.h"
#include "graphics/graph.h"
#include "graphics/headless_graphics.h"
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace testing_support {

// Makes code the view range and rescales the plot window and the 3-D view, as the range menu
// does. The half plane starts at the dipole and spans as many metres as the whole plane.
inline void SetDrawingRange(int16_t code) {
  auto& sim = state::sim;
  state::SelectViewRange(code);
  const auto& a = ui::screenAreas[1];
  const plot::real xh = sim.xHalfRange, yh = sim.yHalfRange, aspect = sim.aspectRatio;
  const plot::real xMin = sim.mirrorLines ? -xh + 1 : 0;
  plot::plotWindow.Init(a.x1, a.y1, a.x2, a.y2, xMin, xMin + 2 * xh - 1, (19 - yh) / aspect,
                         (yh - 18) / aspect);
  plot::view3d.Init(a.x1, a.y1, a.x2, a.y2, 1500, -xh / sim.view3dXLowDiv,
                     xh * sim.view3dXHighMul, -xh / sim.view3dXLowDiv, xh * sim.view3dXHighMul,
                     -yh * sim.view3dZLowMul / aspect, yh * sim.view3dZHighMul / aspect);
}

// The half plane or the whole plane at the present view range.
inline void SetHalfPlane(bool half) {
  state::sim.mirrorLines = !half;
  SetDrawingRange(state::sim.rangeCode);
}

// Starts graphics and the program's settings at the given view range, with the drawing area
// selected and cleared.
inline bool StartDrawingArea(platform::NullBackend& backend, int width, int height,
                             int16_t range) {
  state::ResetSimStateForTests();
  ui::ResetMouseForTests();
  if (!StartHeadlessGraphics(backend, width, height)) return false;
  auto& sim = state::sim;
  sim.screenMaxX = platform::GetMaxX();
  sim.screenMaxY = platform::GetMaxY();
  sim.aspectRatio = 1.0;
  plot::InitProjectionDivisors();
  plot::InitObliqueAxis();
  field::InitFieldModule();
  ui::SetColourScheme();
  ui::SetScreenAreas();
  SetDrawingRange(range);
  ui::SelectArea(1);
  platform::ClearViewPort();
  return true;
}

// Sets the display switches with what the menu commands set alongside: one line per group at
// 36 m while the energy flow is shown, and no orientation grid in 3-D.
inline void SetDisplay(bool show3D, bool curves, bool flow) {
  auto& sim = state::sim;
  sim.show3D = show3D;
  sim.showCurves = curves;
  sim.showEnergyFlow = flow;
  sim.linesPerGroup = flow ? 1 : 6;
  sim.lineSpacing = flow ? 36 : 12;
  sim.gridVisible = !show3D;
}

}  // namespace testing_support
