#include "picture/energy_flow.h"

#include "field/dipole_field.h"
#include "formats/json.h"
#include "graphics/graph.h"
#include "picture/curves.h"
#include "picture/drawing_records.h"
#include "picture/picture_3d.h"
#include "plot/plot_window_2d.h"
#include "plot/views.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace field {

using platform::real;

namespace {

// Below this magnitude the direction is meaningless and no mark is drawn.
constexpr real smallestFlow = 1e-10L;

int16_t RoundPixel(real v) { return static_cast<int16_t>(platform::Round(v)); }

uint16_t ClassColour(int16_t cls) {
  const auto& roles = ui::terminal.colours;
  switch (cls) {
    case 6:
    case 5: return roles.flowLevelColour5;
    case 4: return roles.flowLevelColour4;
    case 3: return roles.flowLevelColour3;
    case 2: return roles.flowLevelColour2;
    default: return roles.flowLevelColour1;
  }
}

// The stroke of one copy of a mark: from 3 to 11 stroke units away from the point, with the
// directions sx and sy (+1 or -1) applied to dx and dy.
void Stroke(int16_t column, int16_t row, int sx, int sy) {
  const real flowDx = drawing.flow.flowDx, flowDy = drawing.flow.flowDy;
  const platform::ExactPoint from{column + sx * 3 * flowDx, row + sy * 3 * flowDy};
  const platform::ExactPoint to{column + sx * 11 * flowDx, row + sy * 11 * flowDy};
  platform::Line(RoundPixel(from.x), RoundPixel(from.y), RoundPixel(to.x), RoundPixel(to.y), from,
                 to);
}

}  // namespace

int16_t FlowClass(real m) {
  const auto& level = state::View().flowLevel;
  if (m > level[0]) return 6;
  if (m > level[1]) return 5;
  if (m > level[2]) return 4;
  if (m > level[3]) return 3;
  if (m > level[4]) return 2;
  return 1;
}

void DrawEnergyFlow() {
  const int32_t stepX = state::settings.cursorStepX, stepY = state::settings.cursorStepY;
  const int32_t nx = state::screen.screenMaxX / ((state::settings.mirrorLines ? 4 : 2) * stepX);
  const int32_t ny = state::screen.screenMaxY / (4 * stepY);
  drawing.flow.flowPointsComputed = 0;
  drawing.flow.flowMarksPerClass.fill(0);
  ui::SelectArea(1);
  ui::HideMouse();
  // Only the upper-left quarter is computed; the other quarters are its mirror images. In the
  // half plane it is the upper half, over the whole width, mirrored at the axis.
  for (int32_t i = nx; i >= 1; --i)
    for (int32_t j = 1; j <= ny; ++j)
      FlowMarkAt(static_cast<int16_t>(2 * i * stepX - 1), static_cast<int16_t>(2 * j * stepY + 2));
  ui::ShowMouse();
}

void FlowMarkAt(int16_t column, int16_t row) {
  platform::SetWriteMode(platform::CopyPut);
  const auto& w = plot::views.plotWindow;
  // The drawing area starts at screen column 0, so only the row needs the area's offset. A
  // point on the dipole's row is taken on the axis itself: at the larger ranges the row's world
  // value lies a metre or so off it, and the mark and its mirror image on the same pixels
  // would fork into a "V" where the flow on the axis is radial.
  const real x = w.ToWorldX(column);
  const real y = row == w.ToScreenY(0)
                     ? 0
                     : w.ToWorldY(static_cast<int16_t>(row + ui::terminal.screenAreas[1].y1));
  real sx, sDown, m;
  EnergyFlow(state::settings.simTime, x, y, sx, sDown, m);

  const int16_t cls = FlowClass(m);
  ui::terminal.colours.flowColour = ClassColour(cls);
  ++drawing.flow.flowPointsComputed;
  drawing.flow.lastFlowClass = cls;
  drawing.flow.lastFlowColumn = column;
  drawing.flow.lastFlowRow = row;
  if (m < smallestFlow) return;
  drawing.flow.flowDx = sx * 0.8L / m;
  drawing.flow.flowDy = sDown * 0.8L / m * static_cast<real>(state::screen.aspectRatio);
  DrawFlowMark(column, row, cls, static_cast<int16_t>(ui::terminal.colours.flowColour));
  ++drawing.flow.flowMarksPerClass[cls];
}

void DrawFlowMark(int16_t column, int16_t row, int16_t cls, int16_t colour) {
  const auto& w = plot::views.plotWindow;
  const int16_t cx = w.ToScreenX(0), cy = w.ToScreenY(0);
  platform::SetColor(static_cast<uint16_t>(colour));
  // The mirror images are taken about the dipole's screen position.
  const auto mirroredRow = static_cast<int16_t>(2 * cy - row);
  // With the curves shown, the right half of the picture belongs to them; in the half plane,
  // which has no left half, they have the upper half and the marks keep to the lower one.
  const bool upperHalf = !state::settings.showCurves || state::settings.mirrorLines;
  if (upperHalf) ClassMark(column, row, cls);
  ClassMark(column, mirroredRow, cls);
  if (upperHalf) Stroke(column, row, 1, 1);
  Stroke(column, mirroredRow, 1, -1);
  if (!state::settings.showCurves && state::settings.mirrorLines) {
    const auto mirroredColumn = static_cast<int16_t>(2 * cx - column);
    ClassMark(mirroredColumn, row, cls);
    ClassMark(mirroredColumn, mirroredRow, cls);
    Stroke(mirroredColumn, row, -1, 1);
    Stroke(mirroredColumn, mirroredRow, -1, -1);
  }
}

void ClassMark(int16_t column, int16_t row, int16_t cls) {
  if (cls == 6) {
    for (uint16_t r : {4, 3, 2}) platform::Circle(column, row, r);
  } else if (cls == 4 || cls == 5) {
    platform::Circle(column, row, static_cast<uint16_t>(cls - 1));
    platform::Circle(column, row, static_cast<uint16_t>(cls - 2));
  } else {
    platform::Circle(column, row, static_cast<uint16_t>(cls));
  }
}

void DumpCurvesAndFlow(platform::Json& dump) {
  auto curve = [](const CurveTrace& t) {
    platform::Json j = platform::Json::object();
    j["scale"] = static_cast<long>(t.scale);
    j["firstX"] = t.firstX;
    j["lastX"] = t.lastX;
    j["arrowPositions"] = t.arrowPositions;
    j["firstArrowX"] = t.firstArrowX;
    j["lastArrowX"] = t.lastArrowX;
    return j;
  };
  platform::Json curves = platform::Json::object();
  curves["e"] = curve(drawing.curves.eCurveTrace);
  curves["b"] = curve(drawing.curves.bCurveTrace);
  curves["e3d"] = curve(drawing.curves.eCurve3DTrace);
  curves["b3d"] = curve(drawing.curves.bCurve3DTrace);
  dump["curves"] = curves;

  platform::Json flow = platform::Json::object();
  flow["pointsComputed"] = drawing.flow.flowPointsComputed;
  platform::Json perClass = platform::Json::array();
  for (int cls = 1; cls <= 6; ++cls) perClass.push_back(drawing.flow.flowMarksPerClass[cls]);
  flow["marksPerClass"] = perClass;
  dump["energyFlow"] = flow;

  platform::Json rings = platform::Json::object();
  rings["drawn"] = scenery3d.ringsDrawn;
  rings["drawings"] = static_cast<long>(scenery3d.ringDrawings);
  dump["rings3D"] = rings;
}

}  // namespace field
