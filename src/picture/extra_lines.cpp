#include "picture/extra_lines.h"

#include <cmath>
#include <utility>

#include "field/dipole_field.h"
#include "graphics/graph.h"
#include "picture/drawing_records.h"
#include "picture/field_line.h"
#include "picture/picture_title.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace field {

namespace {

// The integration steps of one attempt to reach the axis.
constexpr int32_t maxCrossingSteps = 2048;

// Calls f(column, row) for every point of the orientation grid, row by row, in coordinates of
// the drawing area.
template <typename F>
void ForEachGridPoint(F f) {
  const int32_t stepX = 2 * state::settings.cursorStepX, stepY = 2 * state::settings.cursorStepY;
  const int32_t columns = state::screen.screenMaxX / stepX;
  const int32_t rows = state::screen.screenMaxY / stepY - 2;
  for (int32_t j = 1; j <= rows; ++j)
    for (int32_t i = 1; i <= columns; ++i)
      f(static_cast<int16_t>(i * stepX - 1), static_cast<int16_t>(j * stepY + 2));
}

}  // namespace

real FindAxisCrossing(int16_t a, int16_t b) {
  const int16_t axis = state::settings.axisY;
  if (b == axis) return std::fabs(real(a));
  const TraceParameters p = CurrentTraceParameters();
  real m, ex, ey;
  DipoleField(p.instant, a, b, m, ex, ey);
  // Following dir times the field heads towards the axis.
  int16_t dir = ((ey > 0 && b > axis) || (ey < 0 && b < axis)) ? -1 : 1;
  for (int attempt = 0; attempt < 2; ++attempt, dir = static_cast<int16_t>(-dir)) {
    real x = a, y = b;
    int32_t count = 1;
    bool crossed = false, ended = false;
    do {
      TraceStep(p, x, y, dir);
      ++count;
      ended = count > maxCrossingSteps || x * x + y * y < 25;
      crossed = (b < axis && y > axis) || (b > axis && y < axis);
    } while (!crossed && !ended);
    if (crossed) return std::fabs(x);
  }
  return noAxisCrossing;
}

void AddLineThrough(real x, real y) {
  const auto a = static_cast<int16_t>(platform::Round(x));
  const auto b = static_cast<int16_t>(platform::Round(y));
  // On the dipole itself the field has no direction and no line starts.
  if (a == 0 && b == 0) return;
  const real s = FindAxisCrossing(a, b);
  if (std::fabs(s) > 5000) return;
  AddLineFromAxis(s);
}

void AddLineFromAxis(real s) {
  ui::HideMouse();
  HideGrid();
  ui::SelectArea(1);
  if (const FieldLine* line = AddLine(s, state::settings.axisY)) line->Draw();
  ShowGrid();
  ui::ShowMouse();
  TellPicture();
}

void DeleteLine(std::size_t i) {
  if (i >= pictureLines.lines.size()) return;
  ui::SelectArea(1);
  pictureLines.lines[i].Done();
  pictureLines.lines.Erase(i);
}

void DeleteLastLine() {
  if (!pictureLines.lines.empty()) DeleteLine(pictureLines.lines.size() - 1);
  TellPicture();
}

void ShowGrid() {
  if (!state::settings.gridVisible) return;
  const auto colour = static_cast<uint16_t>(platform::GetMaxColor());
  ui::SelectArea(1);
  ui::HideMouse();
  ForEachGridPoint([&](int16_t column, int16_t row) { platform::PutPixel(column, row, colour); });
  drawing.gridDrawn = 1;
  ui::ShowMouse();
}

void HideGrid() {
  if (state::settings.gridVisible) return;
  ui::HideMouse();
  const auto colour = static_cast<uint16_t>(platform::GetMaxColor());
  ui::SelectArea(1);
  // A 3-D picture never shows the grid: the 2-D grid went with the area cleared for it, and
  // the white at the grid's places is the dipole's axis and the sphere's arcs.
  if (drawing.gridDrawn == 1 && !state::settings.show3D) {
    // Points that something else has painted over in another colour are left alone.
    ForEachGridPoint([&](int16_t column, int16_t row) {
      if (platform::GetPixel(column, row) == colour) platform::PutPixel(column, row, 0);
    });
  }
  drawing.gridDrawn = 0;
  ui::ShowMouse();
}

}  // namespace field
