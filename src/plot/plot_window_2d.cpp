/*
 * Maps world coordinates linearly onto a screen rectangle and draws lines, text and arrows there,
 * upright or with the y axis leaning to the right. SetRange, also run by Init, derives the scales
 * and offsets that every mapping reads, so it must run again after a change of edges or margins.
 * Line drawing hands on two positions: rounded pixels and an unrounded point for vector pictures.
 * Mapped coordinates count from the window's corner, while ToWorldX and ToWorldY take whole-screen
 * coordinates and subtract that corner first.
 */
#include "plot/plot_window_2d.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "graphics/graph.h"

namespace plot {

void PlotWindow2D::Init(uint16_t left_, uint16_t top_, uint16_t right_, uint16_t bottom_,
                        real xMin_, real xMax_, real yMin_, real yMax_) {
  left = left_;
  top = top_;
  right = right_;
  bottom = bottom_;
  // The margins are zeroed before SetRange because it reads them; a caller that wants margins sets
  // them afterwards and calls SetRange again.
  marginX = 0;
  marginY = 0;
  SetRange(xMin_, xMax_, yMin_, yMax_);
}

void PlotWindow2D::SetRange(real xMin_, real xMax_, real yMin_, real yMax_) {
  xMin = xMin_;
  xMax = xMax_;
  yMin = yMin_;
  yMax = yMax_;
  const int32_t width = int32_t{right} - int32_t{left} - 2 * int32_t{marginX};
  const int32_t height = int32_t{bottom} - int32_t{top} - 2 * int32_t{marginY};
  // Neither range may be empty, as the scales divide by them. With left 100, right 300, no margin
  // and x from 0 to 10, scaleX is 20 and x = 5 lands on column 100 of the window.
  scaleX = static_cast<real>(width) / (xMax - xMin);
  scaleY = static_cast<real>(height) / (yMax - yMin);
  offsetX = -xMin * scaleX + marginX;
  // Screen rows grow downwards, so the mapping subtracts y from this offset: yMax falls on the top
  // margin, yMin on the bottom one.
  offsetY = yMax * scaleY + marginY;
}

int16_t PlotWindow2D::ToScreenXInt(int32_t x) const { return ToScreenX(static_cast<real>(x)); }
int16_t PlotWindow2D::ToScreenYInt(int32_t y) const { return ToScreenY(static_cast<real>(y)); }

int16_t PlotWindow2D::ObliqueX(real x, real y) const {
  // Each term is clamped by itself and the sum is rounded. A sum beyond the 16-bit range, which
  // only points far outside the window give, is held at the range's end.
  const real sum = ClampScreen(x * scaleX + offsetX) + ClampScreen(y * scaleY * obliqueCos);
  const long rounded = platform::Round(sum);
  if (rounded > 32767) return 32767;
  if (rounded < -32768) return -32768;
  return static_cast<int16_t>(rounded);
}

// x plays no part: ObliqueX shifts a point sideways along the leaning axis, but its row depends on
// y alone.
int16_t PlotWindow2D::ObliqueY(real x, real y) const {
  return ClampRound(offsetY - y * scaleY * obliqueSin);
}

platform::ExactPoint PlotWindow2D::ToScreenExact(real x, real y) const {
  return {ClampScreen(x * scaleX + offsetX), ClampScreen(offsetY - y * scaleY)};
}

platform::ExactPoint PlotWindow2D::ObliqueExact(real x, real y) const {
  return {ClampScreen(x * scaleX + offsetX) + ClampScreen(y * scaleY * obliqueCos),
          ClampScreen(offsetY - y * scaleY * obliqueSin)};
}

// Undoes ToScreenX after taking off the left edge: with left 100, scaleX 20 and offsetX 0, screen
// column 200 gives x = 5.
real PlotWindow2D::ToWorldX(int16_t sx) const {
  const int32_t rel = int32_t{sx} - int32_t{left};
  return (static_cast<real>(rel) - offsetX) / scaleX;
}

real PlotWindow2D::ToWorldY(int16_t sy) const {
  const int32_t rel = int32_t{sy} - int32_t{top};
  return (offsetY - static_cast<real>(rel)) / scaleY;
}

void PlotWindow2D::MoveTo(real x, real y) const { MoveTo(x, y, y); }
void PlotWindow2D::LineTo(real x, real y) const { LineTo(x, y, y); }

void PlotWindow2D::MoveTo(real x, real y, real yExact) const {
  platform::MoveTo(ToScreenX(x), ToScreenY(y), ToScreenExact(x, yExact));
}

void PlotWindow2D::LineTo(real x, real y, real yExact) const {
  platform::LineTo(ToScreenX(x), ToScreenY(y), ToScreenExact(x, yExact));
}

void PlotWindow2D::TextAt(real x, real y, const std::string& text) const {
  platform::OutTextXY(ToScreenX(x), ToScreenY(y), text);
}

void PlotWindow2D::ObliqueMoveTo(real x, real y) const { ObliqueMoveTo(x, y, y); }
void PlotWindow2D::ObliqueLineTo(real x, real y) const { ObliqueLineTo(x, y, y); }

void PlotWindow2D::ObliqueMoveTo(real x, real y, real yExact) const {
  platform::MoveTo(ObliqueX(x, y), ObliqueY(x, y), ObliqueExact(x, yExact));
}

void PlotWindow2D::ObliqueLineTo(real x, real y, real yExact) const {
  platform::LineTo(ObliqueX(x, y), ObliqueY(x, y), ObliqueExact(x, yExact));
}

void PlotWindow2D::VerticalArrow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t thickness,
                                 real y2Exact) const {
  // The sign of g turns the head back towards the start. For an upward arrow g is -2, so the
  // head's ends lie 2 pixels to either side and 8 rows below the tip. The head hangs on sx1, so x1
  // and x2 must share a column.
  const int16_t g = y2 > y1 ? -2 : 2;
  platform::SetLineStyle(platform::SolidLn, 0, thickness);
  const int16_t sx1 = ToScreenXInt(x1), sx2 = ToScreenXInt(x2);
  const int16_t sy1 = ToScreenYInt(y1), sy2 = ToScreenYInt(y2);
  // An arrow shorter than two rows is left out altogether, but the line style is still reset
  // below.
  if (std::abs(int32_t{sy2} - int32_t{sy1}) >= 2) {
    const platform::ExactPoint from = ToScreenExact(x1, y1);
    const platform::ExactPoint tip = ToScreenExact(x2, std::isnan(y2Exact) ? real(y2) : y2Exact);
    platform::Line(sx1, sy1, sx2, sy2, from, tip);
    // The shaft is drawn in the write mode the caller set; from here on CopyPut holds, also after
    // the return.
    platform::SetWriteMode(platform::CopyPut);
    platform::Line(sx1, sy2, static_cast<int16_t>(sx1 - g), static_cast<int16_t>(sy2 - 4 * g), tip,
                   {tip.x - g, tip.y - 4 * g});
    platform::Line(sx1, sy2, static_cast<int16_t>(sx1 + g), static_cast<int16_t>(sy2 - 4 * g), tip,
                   {tip.x + g, tip.y - 4 * g});
  }
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
}

void PlotWindow2D::ObliqueArrow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t thickness,
                                uint16_t lineStyle, real y2Exact) const {
  // Here g counts world units: from y1 = 0 to y2 = 100 it is -2, and the head's ends lie at y =
  // 92, 4 units to either side of x2.
  const int32_t g = y2 > y1 ? -2 : 2;
  const real tipY = std::isnan(y2Exact) ? real(y2) : y2Exact;
  platform::SetLineStyle(lineStyle, 0, thickness);
  // The start is taken in the plain mapping; with y1 = 0 it is the oblique start as well.
  const int32_t tipRow = ObliqueY(static_cast<real>(x2), static_cast<real>(y2));
  // One stroke of the arrow: the pixels from the rounded tip, a vector picture's from the exact.
  auto stroke = [&](real ax, real ay, real ayExact, real bx, real by, real byExact) {
    platform::Line(ObliqueX(ax, ay), ObliqueY(ax, ay), ObliqueX(bx, by), ObliqueY(bx, by),
                   ObliqueExact(ax, ayExact), ObliqueExact(bx, byExact));
  };
  if (std::abs(tipRow - int32_t{ToScreenYInt(y1)}) >= 2) {
    stroke(x1, y1, y1, x2, y2, tipY);
    // The head is solid whatever style the shaft has.
    platform::SetLineStyle(platform::SolidLn, 0, thickness);
    platform::SetWriteMode(platform::CopyPut);
    // The head is measured in world units along the axes, before the oblique projection.
    stroke(x1, y2, tipY, x2 - 2 * g, y2 + 4 * g, tipY + 4 * g);
    stroke(x1, y2, tipY, x2 + 2 * g, y2 + 4 * g, tipY + 4 * g);
  }
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
}

}  // namespace plot
