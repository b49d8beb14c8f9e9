#pragma once
// A headless screen as the program's start-up leaves it, for the tests and the benchmarks:
// graphics on the null backend, the settings, screen areas and colours, and the one plot
// window and 3-D view on the drawing area.
#include "graphics/graph.h"
#include "graphics/headless_graphics.h"
#include "machine/machine.h"
#include "picture/picture.h"
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "plot/views.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace testing_support {

// Makes code the view range and rescales the plot window and the 3-D view, as the range menu
// does. The half plane starts at the dipole and spans as many metres as the whole plane.
inline void SetDrawingRange(int16_t code) {
  state::SelectViewRange(code);
  const auto& a = ui::terminal.screenAreas[1];
  const plot::real xh = state::View().xHalfRange, yh = state::View().yHalfRange,
                   aspect = state::screen.aspectRatio;
  const plot::real xMin = state::settings.mirrorLines ? -xh + 1 : 0;
  plot::views.plotWindow.Init(a.x1, a.y1, a.x2, a.y2, xMin, xMin + 2 * xh - 1, (19 - yh) / aspect,
                              (yh - 18) / aspect);
  plot::views.view3d.Init(a.x1, a.y1, a.x2, a.y2, 1500, -xh / state::view3dXLowDiv,
                          xh * state::view3dXHighMul, -xh / state::view3dXLowDiv,
                          xh * state::view3dXHighMul, -yh * state::view3dZLowMul / aspect,
                          yh * state::view3dZHighMul / aspect);
}

// The half plane or the whole plane at the present view range.
inline void SetHalfPlane(bool half) {
  state::settings.mirrorLines = !half;
  SetDrawingRange(state::settings.rangeCode);
}

// Starts graphics and the program's settings at the given view range, with the drawing area
// selected and cleared.
inline bool StartDrawingArea(platform::NullBackend& backend, int width, int height, int16_t range) {
  platform::ResetGraphics();
  platform::machine.Reset();
  state::ResetState();
  ui::ResetTerminal();
  if (!StartHeadlessGraphics(backend, width, height)) return false;
  state::screen.screenMaxX = platform::GetMaxX();
  state::screen.screenMaxY = platform::GetMaxY();
  state::screen.aspectRatio = 1.0;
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
  state::settings.show3D = show3D;
  state::settings.showCurves = curves;
  state::settings.showEnergyFlow = flow;
  state::settings.linesPerGroup = flow ? 1 : 6;
  state::settings.lineSpacing = flow ? 36 : 12;
  state::settings.gridVisible = !show3D;
}

}  // namespace testing_support
