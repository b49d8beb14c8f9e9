#pragma once
// Vector pictures. While a vector target is set, the graphics library hands it every primitive
// it draws, with the drawing state of the moment, besides drawing it into the display planes.
// Callers that know where a point lay before it was rounded to a pixel pass that position to
// the library's exact variants (graph.h); the target receives it instead of the pixel. All
// positions the target receives are absolute screen coordinates in which whole numbers are
// pixel centres.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/graph.h"
#include "platform/real.h"

namespace platform {

// The drawing state a primitive is drawn with.
struct VectorPen {
  uint16_t colour = 15;
  uint16_t linePattern = 0xFFFF;  // the sixteen pixels of one period of the line style
  uint16_t thickness = NormWidth;
  bool xorMode = false;
  FillSettingsType fill{SolidFill, 15};
  // The clip rectangle in screen pixels (inclusive): the viewport with clipping on, else the
  // screen.
  int clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
};

class VectorTarget {
 public:
  virtual ~VectorTarget() = default;
  // Straight segments through the points, back to the first one when closed. A chained path
  // goes on from the end of the path of the call before (LineTo after LineTo), its line
  // pattern running on.
  virtual void Path(const VectorPen& pen, const ExactPoint* points, std::size_t count, bool closed,
                    bool chained) = 0;
  // A polygon filled with the fill style and outlined in the pen's colour.
  virtual void Polygon(const VectorPen& pen, const ExactPoint* points, std::size_t count) = 0;
  // The pixels x1..x2 of the rows y1..y2 filled with the fill style, without an outline.
  virtual void Box(const VectorPen& pen, int x1, int y1, int x2, int y2) = 0;
  // An ellipse outline about the centre with the radii in pixels.
  virtual void Ellipse(const VectorPen& pen, ExactPoint centre, real rx, real ry) = 0;
  virtual void Pixel(const VectorPen& pen, int x, int y, uint16_t colour) = 0;
  // Text in the 8 x 8 font (code page 437) with its top-left pixel at (x, y).
  virtual void Text(const VectorPen& pen, int x, int y, int charSize, std::string_view text) = 0;
  // The pixels x1..x2 of the rows y1..y2 set to colour 0.
  virtual void Clear(int x1, int y1, int x2, int y2) = 0;
};

// The target that receives the primitives from now on; nullptr ends the recording.
void SetVectorTarget(VectorTarget* target);
VectorTarget* CurrentVectorTarget();
inline bool VectorPictureActive() { return CurrentVectorTarget() != nullptr; }

}  // namespace platform
