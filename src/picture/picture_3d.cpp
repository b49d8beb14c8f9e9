#include "picture/picture_3d.h"

#include <algorithm>
#include <cstring>

#include "field/start_points.h"
#include "graphics/graph.h"
#include "graphics/vector_target.h"
#include "machine/display.h"
#include "picture/drawing_records.h"
#include "picture/extra_lines.h"
#include "plot/view_3d.h"
#include "plot/views.h"
#include "state/sim_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace field {

Scenery3D scenery3d;

namespace {

// Turns of the two walls about the vertical axis, and the floor between them.
constexpr int16_t firstWallTurn = 0;
constexpr int16_t secondWallTurn = -250;
constexpr int16_t floorFrom = -20, floorTo = 90;

platform::real Radius() { return state::View().xHalfRange; }

// The surfaces the lines and rings lie on, filled with the current fill style.
void FillWalls() {
  plot::views.view3d.FilledVerticalSector(Radius(), 0, 90, secondWallTurn);
  plot::views.view3d.FilledVerticalSector(Radius(), 0, 90, firstWallTurn);
}
void FillFloor() { plot::views.view3d.FilledHorizontalSector(Radius(), floorFrom, floorTo, 0); }

Scenery3D::WallsKey CurrentWallsKey() {
  Scenery3D::WallsKey key;
  key.view = plot::views.view3d;
  key.angles = plot::CurrentViewAngles();
  key.radius = Radius();
  key.frameColour = ui::terminal.colours.frameColour;
  key.fillColour = ui::terminal.colours.solidFillColour;
  platform::GetLineSettings(key.line);
  key.writeMode = platform::GetWriteMode();
  key.maxColour = platform::GetMaxColor();
  key.width = platform::Display().Width();
  key.height = platform::Display().Height();
  return key;
}

// Fills walls and floor, and keeps the bits they paint: filled once more into the rows of the
// 3-D view on a ground of colour 0 and once on one of colour 15 (the screen is put back after),
// the bits that come out the same on both grounds are those they paint. Nothing is kept when a
// bit is neither painted nor left alone in all four planes alike, or when putting the bits back
// would not give the screen the first fill left: then the pixels depend on what was there.
void FillAndKeepWalls(Scenery3D::Walls& walls, const Scenery3D::WallsKey& key) {
  walls.kept = false;
  platform::DisplayMemory& d = platform::Display();
  const std::size_t row = static_cast<std::size_t>(d.BytesPerRow());
  const int top = key.view.top, bottom = std::min<int>(key.view.bottom, d.Height() - 1);
  const std::size_t from = static_cast<std::size_t>(std::max(top, 0)) * row;
  const std::size_t bytes =
      top > bottom ? 0 : static_cast<std::size_t>(bottom - std::max(top, 0) + 1) * row;
  uint32_t* cells = d.Cells() + from;
  using Rows = std::vector<uint32_t>;
  auto copy = [&](Rows& rows) { rows.assign(cells, cells + bytes); };
  Rows before, filled, on0, on15;
  copy(before);
  FillWalls();
  FillFloor();
  if (bytes == 0) return;
  copy(filled);
  for (Rows* rows : {&on0, &on15}) {
    std::fill(cells, cells + bytes, rows == &on0 ? 0u : 0xFFFFFFFFu);
    FillWalls();
    FillFloor();
    copy(*rows);
  }
  std::copy(filled.begin(), filled.end(), cells);
  Rows mask(bytes);
  for (std::size_t i = 0; i < bytes; ++i) {
    const uint32_t differ = on0[i] ^ on15[i];
    const uint8_t same =
        static_cast<uint8_t>(~(differ | differ >> 8 | differ >> 16 | differ >> 24) & 0xFF);
    const uint32_t spread = platform::DisplayMemory::Spread(same);
    if ((on0[i] & ~spread) != 0 || (on15[i] | spread) != 0xFFFFFFFFu) return;
    if (((before[i] & ~spread) | (on0[i] & spread)) != filled[i]) return;
    mask[i] = spread;
  }
  std::size_t first = 0, last = bytes;
  while (first < last && mask[first] == 0) ++first;
  while (last > first && mask[last - 1] == 0) --last;
  const auto at = [](std::size_t i) { return static_cast<std::ptrdiff_t>(i); };
  walls.key = key;
  walls.from = from + first;
  walls.mask.assign(mask.begin() + at(first), mask.begin() + at(last));
  walls.bits.assign(on0.begin() + at(first), on0.begin() + at(last));
  walls.kept = true;
}

void PutWallsBack(const Scenery3D::Walls& walls) {
  platform::DisplayMemory& d = platform::Display();
  uint32_t* cells = d.Cells() + walls.from;
  const uint32_t* bits = walls.bits.data();
  const uint32_t* mask = walls.mask.data();
  for (std::size_t i = 0; i < walls.mask.size(); ++i)
    cells[i] = (cells[i] & ~mask[i]) | (bits[i] & mask[i]);
  d.Touch();
}

}  // namespace

void DrawFrame3D() {
  const auto& v = plot::views.view3d;
  const platform::real r = Radius();
  v.SelectViewport();
  platform::SetColor(ui::terminal.colours.frameColour);
  platform::SetFillStyle(platform::SolidFill, 0);
  // The meridians of the closed part of the sphere; next to each wall a stretch is blanked
  // with background-filled sectors. The meridian at -120 is left out.
  for (int16_t phi = -110; phi <= -40; phi += 10) v.VerticalArc(r, 0, 90, phi);
  for (int16_t phi = -30; phi <= -10; phi += 10) v.FilledVerticalSector(r, 0, 90, phi);
  for (int16_t phi = -130; phi >= -210; phi -= 10) v.VerticalArc(r, 0, 90, phi);
  for (int16_t phi = -220; phi >= -240; phi -= 10) v.FilledVerticalSector(r, 0, 90, phi);
  platform::SetFillStyle(platform::SolidFill, ui::terminal.colours.solidFillColour);
  FillWalls();
  v.HorizontalArc(r, -50, 120, 0);  // the equator
  FillFloor();
}

bool Scenery3D::WallsKey::operator==(const WallsKey& o) const {
  return view == o.view && angles == o.angles && radius == o.radius &&
         frameColour == o.frameColour && fillColour == o.fillColour &&
         line.lineStyle == o.line.lineStyle && line.pattern == o.line.pattern &&
         line.thickness == o.line.thickness && writeMode == o.writeMode &&
         maxColour == o.maxColour && width == o.width && height == o.height;
}

void RepaintWalls3D() {
  plot::views.view3d.SelectViewport();
  platform::SetColor(ui::terminal.colours.frameColour);
  platform::SetFillStyle(platform::SolidFill, ui::terminal.colours.solidFillColour);
  // Every picture paints the same walls over its predecessor's: their pixels are kept and put
  // back. A vector picture gets the shapes themselves.
  if (platform::VectorPictureActive()) {
    FillWalls();
    FillFloor();
    return;
  }
  Scenery3D::Walls& walls = scenery3d.walls;
  const Scenery3D::WallsKey key = CurrentWallsKey();
  if (walls.kept && walls.key == key)
    PutWallsBack(walls);
  else
    FillAndKeepWalls(walls, key);
}

void SceneryAsAfter2D(std::vector<uint8_t>* keep) {
  ui::HideMouse();
  ui::SelectArea(1);
  // The drawing area spans whole rows of the display: its rows of the four planes are kept.
  platform::DisplayMemory& d = platform::Display();
  const ui::ScreenArea& a = ui::terminal.screenAreas[1];
  const std::size_t from = std::size_t{a.y1} * d.BytesPerRow();
  const std::size_t bytes = std::size_t{a.y2 - a.y1 + 1u} * d.BytesPerRow();
  if (a.x1 != 0 || a.x2 + 1 != d.Width() || from + bytes > d.PlaneBytes()) keep = nullptr;
  if (keep && keep->size() == 4 * bytes) {
    std::memcpy(d.Cells() + from, keep->data(), 4 * bytes);
    d.Touch();
  } else {
    platform::ClearViewPort();
    DrawFrame3D();
    if (keep) {
      keep->resize(4 * bytes);
      std::memcpy(keep->data(), d.Cells() + from, 4 * bytes);
    }
  }
  drawing.gridDrawn = 1;
}

void DrawRings() {
  if (!state::settings.show3D) return;
  ++scenery3d.ringDrawings;
  scenery3d.ringsDrawn = 0;
  platform::SetColor(ui::terminal.colours.curveBColour);
  const PointTable& ringRadii = startTables.ringRadii;
  for (std::size_t i = 0; i < ringRadii.size() && ringRadii[i] != endMark; ++i) {
    if (ringRadii[i] >= Radius()) continue;
    plot::views.view3d.HorizontalArc(ringRadii[i], floorFrom, floorTo, 0);
    ++scenery3d.ringsDrawn;
  }
}

void ClearOutside3D() {
  const auto& v = plot::views.view3d;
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
