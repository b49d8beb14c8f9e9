#pragma once
// The state of the graphics library in one record, shared by its source files (graph*.cpp) and
// by nothing else: the adapter it finds, the drawing state and the vector target.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graph.h"
#include "graphics/vector_target.h"
#include "machine/display.h"

namespace platform::graph {

struct State {
  // The adapter "detection" finds, with the screen of the custom one.
  Adapter adapter = Adapter::Vga;
  int customWidth = 640, customHeight = 480;
  bool customTwoColours = false;
  // Where vector pictures are recorded besides the screen (none: nullptr).
  VectorTarget* vectorTarget = nullptr;

  bool initialised = false;
  bool screenOpen = false;
  int16_t driver = 0, mode = 0;
  int width = 640, height = 480;
  int maxColour = 15;
  uint16_t xasp = 10000, yasp = 10000;
  int16_t result = grOk;
  std::string failReason;

  ViewPortType viewport{0, 0, 639, 479, true};
  int cpX = 0, cpY = 0;
  uint16_t colour = 15;
  LineSettingsType line{SolidLn, 0xFFFF, NormWidth};
  uint16_t linePattern = 0xFFFF;  // the sixteen pixels of one period of the line style
  // Where the pattern stands along a chain of LineTo calls: a styled line traced in short
  // pieces (a dotted field line) stays dotted instead of restarting at every piece.
  int patternPhase = 0;
  FillSettingsType fill{SolidFill, 15};
  int16_t writeMode = CopyPut;
  TextSettingsType text{DefaultFont, HorizDir, 1};
  // For vector pictures: the current position before rounding, and whether the last primitive
  // was a LineTo, so that the next LineTo continues its path.
  real cpExactX = 0, cpExactY = 0;
  bool chainOpen = false;
};

// The graphics library of the program, as there is one screen to draw on.
inline State g;

// The rectangle drawing is cut at, in screen coordinates (inclusive).
struct ClipRect {
  int x1, y1, x2, y2;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
ClipRect Clip();

// A colour as the screen can hold it: 0/1 on two-colour screens.
int MaskColour(int colour);

// The colour of a screen pixel as GetPixel reports it: on two-colour screens every lit pixel
// is colour 1.
inline int ScreenColour(int x, int y) {
  const int c = Display().GetPixel(x, y);
  return g.maxColour == 1 ? (c != 0 ? 1 : 0) : c;
}

// The pixel writes of an outline in copy mode, for the drawing loops to keep in local variables:
// every byte they store could, for the compiler, overwrite the outline's members, which it
// would then fetch again for every pixel.
struct PlaneWriter {
  ClipRect clip;
  uint32_t* cells;
  uint32_t colourCell;
  std::size_t bytesPerRow;
  bool plotted = false;
  void Plot(int x, int y) {
    if (clip.Contains(x, y)) PlotInside(x, y);
  }
  void PlotInside(int x, int y) {
    // The clip rectangle lies within the screen, so the pixel is written straight into the
    // cell of its byte, each plane's bit set or cleared by the colour.
    const std::size_t at =
        static_cast<std::size_t>(y) * bytesPerRow + static_cast<unsigned>(x >> 3);
    const uint32_t bits = DisplayMemory::Spread(static_cast<uint8_t>(0x80 >> (x & 7)));
    cells[at] = (cells[at] & ~bits) | (bits & colourCell);
    plotted = true;
  }
};

// The pixels of one outline (a line, rectangle, polyline or bar edge) in the current colour and
// write mode. In copy mode pixels go straight to the screen; in XOR mode they are gathered and
// each pixel is inverted once, however many segments meet in it, so that drawing the same
// outline twice restores the screen.
class Outline {
 public:
  Outline();
  ~Outline();
  void Plot(int x, int y) {
    if (xor_) {
      if (writer_.clip.Contains(x, y))
        pixels_.push_back(static_cast<uint32_t>(y) * static_cast<uint32_t>(g.width) +
                          static_cast<uint32_t>(x));
      return;
    }
    writer_.Plot(x, y);
  }
  // A line between two screen points in the current line style and thickness. With skipStart a
  // line of normal thickness leaves out its first pixel, which the piece of a polyline before it
  // has just drawn as its end.
  void Segment(int x1, int y1, int x2, int y2, bool skipStart = false);
  // The open chain of pieces through n points, each moved by (dx, dy).
  void Polyline(const PointType* points, uint16_t n, int dx, int dy);
  // The chain and its mirror images (copy mode, normal width, images within 16 bits).
  void MirroredPolyline(const PointType* points, uint16_t n, int32_t sumX, int32_t sumY,
                        const MirrorCopy* copies, int copyCount, int dx, int dy);

 private:
  template <typename PlotPixel>
  void Walk(int x1, int y1, int x2, int y2, bool skipStart, PlotPixel&& plot);
  template <typename PlotPixel, typename PlotInside>
  void Chain(const PointType* points, uint16_t n, int dx, int dy, PlotPixel&& plot,
             PlotInside&& plotInside);

  DisplayMemory& display_;
  bool xor_;
  int colour_;
  std::vector<uint32_t> pixels_;
  PlaneWriter writer_;
};

// The vector target if one is set and the library is drawing, with the pen of the present
// drawing state. Every primitive but LineTo ends a chain of LineTo calls.
VectorTarget* Vector();
VectorPen CurrentPen();

// Fills pixels x1..x2 of screen row y with the current fill pattern and colour (clipped).
void FillSpan(int x1, int x2, int y);

}  // namespace platform::graph
