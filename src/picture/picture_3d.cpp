#include "picture/picture_3d.h"

#include <cstring>

#include "field/start_points.h"
#include "graphics/graph.h"
#include "machine/display.h"
#include "picture/extra_lines.h"
#include "picture/field_line.h"
#include "plot/view_3d.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace field {

namespace {

// Turns of the two walls about the vertical axis, and the floor between them.
constexpr int16_t firstWallTurn = 0;
constexpr int16_t secondWallTurn = -250;
constexpr int16_t floorFrom = -20, floorTo = 90;

platform::real Radius() { return state::View().xHalfRange; }

// The surfaces the lines and rings lie on, filled with the current fill style.
void FillWalls() {
  plot::view3d.FilledVerticalSector(Radius(), 0, 90, secondWallTurn);
  plot::view3d.FilledVerticalSector(Radius(), 0, 90, firstWallTurn);
}
void FillFloor() { plot::view3d.FilledHorizontalSector(Radius(), floorFrom, floorTo, 0); }

}  // namespace

void DrawFrame3D() {
  const auto& v = plot::view3d;
  const platform::real r = Radius();
  v.SelectViewport();
  platform::SetColor(ui::colours.frameColour);
  platform::SetFillStyle(platform::SolidFill, 0);
  // The meridians of the closed part of the sphere; next to each wall a stretch is blanked
  // with background-filled sectors. The meridian at -120 is left out.
  for (int16_t phi = -110; phi <= -40; phi += 10) v.VerticalArc(r, 0, 90, phi);
  for (int16_t phi = -30; phi <= -10; phi += 10) v.FilledVerticalSector(r, 0, 90, phi);
  for (int16_t phi = -130; phi >= -210; phi -= 10) v.VerticalArc(r, 0, 90, phi);
  for (int16_t phi = -220; phi >= -240; phi -= 10) v.FilledVerticalSector(r, 0, 90, phi);
  platform::SetFillStyle(platform::SolidFill, ui::colours.solidFillColour);
  FillWalls();
  v.HorizontalArc(r, -50, 120, 0);  // the equator
  FillFloor();
}

void RepaintWalls3D() {
  plot::view3d.SelectViewport();
  platform::SetColor(ui::colours.frameColour);
  platform::SetFillStyle(platform::SolidFill, ui::colours.solidFillColour);
  FillWalls();
  FillFloor();
}

void SceneryAsAfter2D(std::vector<uint8_t>* keep) {
  ui::HideMouse();
  ui::SelectArea(1);
  // The drawing area spans whole rows of the display: its rows of the four planes are kept.
  platform::DisplayMemory& d = platform::Display();
  const ui::ScreenArea& a = ui::screenAreas[1];
  const std::size_t from = std::size_t{a.y1} * d.BytesPerRow();
  const std::size_t bytes = std::size_t{a.y2 - a.y1 + 1u} * d.BytesPerRow();
  if (a.x1 != 0 || a.x2 + 1 != d.Width() || from + bytes > d.PlaneBytes()) keep = nullptr;
  if (keep && keep->size() == 4 * bytes) {
    for (int p = 0; p < 4; ++p) std::memcpy(d.Plane(p) + from, keep->data() + p * bytes, bytes);
    d.Touch();
  } else {
    platform::ClearViewPort();
    DrawFrame3D();
    if (keep) {
      keep->resize(4 * bytes);
      for (int p = 0; p < 4; ++p) std::memcpy(keep->data() + p * bytes, d.Plane(p) + from, bytes);
    }
  }
  gridDrawn = 1;
}

void DrawRings() {
  if (!state::settings.show3D) return;
  ++pictureLines.ringDrawings;
  pictureLines.ringsDrawn = 0;
  platform::SetColor(ui::colours.curveBColour);
  for (std::size_t i = 0; i < ringRadii.size() && ringRadii[i] != endMark; ++i) {
    if (ringRadii[i] >= Radius()) continue;
    plot::view3d.HorizontalArc(ringRadii[i], floorFrom, floorTo, 0);
    ++pictureLines.ringsDrawn;
  }
}

void ClearOutside3D() {
  const auto& v = plot::view3d;
  const int32_t n = state::settings.rangeCode;
  const platform::real r = Radius();
  v.SelectViewport();
  platform::SetColor(0);
  platform::SetLineStyle(platform::SolidLn, 0, platform::ThickWidth);
  for (int32_t i = 1; i <= 17; ++i) v.HorizontalArc(r + 1 + 4 * n * i, 30, 40, 0);
  for (int32_t j = 1; j <= 12; ++j) v.HorizontalArc(r + 2 * n + 2 * n * j, 75, 90, 0);
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
}

}  // namespace field
