#pragma once
// A vector picture of what the program draws, written as SVG 1.1. It keeps the primitives that
// the graphics library hands it (vector_target.h) in the order they were drawn, as a painter
// lays paint: whatever a later clearing of the screen covers is dropped, and a filled polygon
// drawn again in the same place replaces the earlier one. Its user units are screen pixels,
// so that the picture lies exactly over the PNG of the same part of the screen.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/vector_target.h"

namespace platform {

// What the written file shows: a rectangle of the screen (inclusive, absolute pixels), the RGB
// colours (0xRRGGBB) of the 16 colour numbers, and a title.
struct SvgFrame {
  int x1 = 0, y1 = 0, x2 = 639, y2 = 479;
  std::array<uint32_t, 16> colours{};
  std::string title;  // UTF-8
};

class SvgPicture : public VectorTarget {
 public:
  void Path(const VectorPen& pen, const ExactPoint* points, std::size_t count, bool closed,
            bool chained) override;
  void Polygon(const VectorPen& pen, const ExactPoint* points, std::size_t count) override;
  void Box(const VectorPen& pen, int x1, int y1, int x2, int y2) override;
  void Ellipse(const VectorPen& pen, ExactPoint centre, real rx, real ry) override;
  void Pixel(const VectorPen& pen, int x, int y, uint16_t colour) override;
  void Text(const VectorPen& pen, int x, int y, int charSize, std::string_view text) override;
  void Clear(int x1, int y1, int x2, int y2) override;

  // The SVG document of the frame.
  std::string Svg(const SvgFrame& frame) const;

 private:
  enum class Kind { Path, Polygon, Box, Ellipse, Pixels, Text };
  struct Bounds {
    real x1, y1, x2, y2;
  };
  struct Element {
    Element(Kind k, const VectorPen& p, std::vector<ExactPoint> pts, bool c)
        : kind(k), pen(p), points(std::move(pts)), closed(c) {}
    Kind kind;
    VectorPen pen;
    std::vector<ExactPoint> points;  // Ellipse: the centre and (rx, ry); Box: two corners
    bool closed = false;
    int charSize = 1;
    std::string text;
    Bounds bounds{};  // what it paints, within its clip rectangle
  };

  void Add(Element e);
  static Bounds BoundsOf(const Element& e);
  static bool SameShape(const Element& a, const Element& b);

  std::vector<Element> elements_;
};

// The paper colours of pictures for print: a white background and dark colours (the screen's
// own are ScreenColours of the display).
std::array<uint32_t, 16> PaperColours(bool twoColours);

}  // namespace platform
