#include "picture/picture.h"

#include <cmath>

#include "field/dipole_field.h"
#include "field/start_points.h"
#include "field/tracing_threads.h"
#include "graphics/graph.h"
#include "picture/curves.h"
#include "picture/drawing_records.h"
#include "picture/energy_flow.h"
#include "picture/extra_lines.h"
#include "picture/field_line.h"
#include "picture/picture_3d.h"
#include "picture/picture_title.h"
#include "plot/plot_window_2d.h"
#include "plot/view_3d.h"
#include "plot/views.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace field {

DrawingRecords drawing;

namespace {

// The dipole mark: a circle of 5 pixels in colour 15 in every colour scheme.
constexpr int16_t dipoleRadius = 5;
constexpr uint16_t dipoleColour = 15;

// Composes the picture at simTime onto an empty line list. The first picture clears the area
// and draws the whole 3-D frame; later ones repaint only walls and floor in 3-D and show the
// energy flow.
void ComposePicture(bool first) {
  ui::HideMouse();
  ui::SelectArea(1);

  // The start points depend on the instant alone. Their lines are traced on the other cores
  // while this thread draws the background, the walls, the curves and the grid; then they are
  // added and drawn one by one.
  SearchExtrema();
  BuildStartPoints();
  BuildRingRadii();
  std::size_t starts = 0;
  const PointTable& startPoints = startTables.startPoints;
  while (starts < startPoints.size() && startPoints[starts] != endMark) ++starts;
  StartTracingLinesAhead(startPoints.data(), static_cast<int>(starts), state::settings.axisY);

  if (state::settings.show3D) {
    if (first) {
      platform::ClearViewPort();
      DrawFrame3D();
    } else {
      RepaintWalls3D();
    }
    if (state::settings.showCurves) {
      DrawECurve3D();
      DrawBCurve3D();
    }
  } else {
    platform::ClearViewPort();
    DrawDipole(plot::views.plotWindow.ToScreenX(0), plot::views.plotWindow.ToScreenY(0),
               dipoleRadius);
    if (state::settings.showCurves) {
      DrawECurve();
      DrawBCurve();
    }
  }
  if (!first && state::settings.showEnergyFlow) DrawEnergyFlow();
  RefreshGridAsFindExtrema();
  ui::HideMouse();

  for (std::size_t i = 0; i < startPoints.size() && startPoints[i] != endMark; ++i) {
    const FieldLine* line = AddLine(startPoints[i], state::settings.axisY);
    if (!line) continue;
    // While the energy flow is shown the field lines are dotted.
    if (state::settings.showEnergyFlow)
      platform::SetLineStyle(platform::DottedLn, 0, platform::NormWidth);
    line->Draw();
    platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
  }
  DropLinesTracedAhead();

  if (!state::settings.showCurves) DrawRings();
  ui::ShowMouse();
  ShowInstant();
}

}  // namespace

void InitFieldModule() {
  state::settings.gridVisible = true;
  // No grid point is on the screen before the first picture.
  drawing.gridDrawn = 0;
  state::SelectViewRange(state::settings.rangeCode);
}

void DrawDipole(int16_t column, int16_t row, int16_t radius) {
  platform::SetColor(dipoleColour);
  // A vector picture puts the mark on the dipole's unrounded position when it is drawn there.
  const auto& w = plot::views.plotWindow;
  platform::ExactPoint centre{real(column), real(row)};
  if (column == w.ToScreenX(0) && row == w.ToScreenY(0)) centre = w.ToScreenExact(0, 0);
  platform::Circle(column, row, static_cast<uint16_t>(radius), centre);
}

void ReleaseAllLines() { pictureLines.lines.Clear(); }

void FindExtrema() {
  SearchExtrema();
  RefreshGridAsFindExtrema();
}

void RefreshGridAsFindExtrema() {
  ui::HideMouse();
  HideGrid();
  ui::SelectArea(1);
  ShowGrid();
  ui::ShowMouse();
}

void ResetPictureState() {
  pictureLines.Reset();
  scenery3d.Reset();
  ResetTracingThreads();
  ResetRadiationTerm();
  drawing.Reset();
  startTables.Reset();
  plot::views.Reset();
}

void DrawPicture() { ComposePicture(true); }

void NextStep() {
  ReleaseAllLines();
  state::settings.simTime = state::settings.simTime + state::settings.timeStep;
  if (state::settings.simTime >= state::kPeriod)
    state::settings.simTime = state::settings.simTime - state::kPeriod;
  ComposePicture(false);
}

void PreviousStep() {
  state::settings.simTime = state::settings.simTime - 2 * state::settings.timeStep;
  if (state::settings.simTime < 0)
    state::settings.simTime = state::settings.simTime + state::kPeriod;
  NextStep();
}

void RedrawStep() {
  state::settings.simTime = state::settings.simTime - state::settings.timeStep;
  NextStep();
}

}  // namespace field
