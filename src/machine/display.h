#pragma once
// The display model of the 16-colour graphics modes: four bit planes, plane p holding bit p of
// every pixel's colour index. Each plane has bytesPerRow bytes per row (80 at 640 pixels); byte
// k covers row k / bytesPerRow, pixels 8·(k % bytesPerRow) .. +7, the leftmost pixel in the
// most significant bit. A plane holds the visible rows and 20 rows more (40000 bytes at
// 640 x 480), as the display memory of the VGA did. The four planes' bytes at one offset lie
// side by side in one 32-bit cell, plane p in bits 8p .. 8p+7, so that a pixel is written with
// one store instead of four. Reading selects one plane (the graphics
// controller's read-map select); writing goes to every plane whose bit is set in the
// sequencer's map mask. The 16 palette registers and the overscan register map colour
// indices to the 64 EGA colours on screen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class DisplayMemory {
 public:
  DisplayMemory(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BytesPerRow() const { return bytesPerRow_; }
  // Bytes of one plane: bytesPerRow · (height + 20).
  std::size_t PlaneBytes() const { return planeBytes_; }

  // Colour index 0..15 of one visible pixel; outside the screen: 0.
  int GetPixel(int x, int y) const;
  // Sets all four planes of one visible pixel; outside the screen: nothing.
  void SetPixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t at = static_cast<std::size_t>(y) * bytesPerRow_ + (x >> 3);
    const std::uint32_t bits = Spread(static_cast<std::uint8_t>(0x80 >> (x & 7)));
    cells_[at] = (cells_[at] & ~bits) | (bits & ColourCell(colour));
    ++generation_;
  }
  // Sets pixels x1..x2 (inclusive, already clipped to the screen) of row y to one colour.
  void FillSpan(int x1, int x2, int y, int colour);
  // Inverts the bits of colour in one visible pixel (exclusive or); outside the screen: nothing.
  void XorPixel(int x, int y, int colour);

  // The read-map select (plane 0..3) and the map mask (bits 0..3).
  void SelectReadPlane(int plane) { readPlane_ = plane & 3; }
  int ReadPlane() const { return readPlane_; }
  void SetMapMask(std::uint8_t mask) { mapMask_ = mask & 0x0F; }
  std::uint8_t MapMask() const { return mapMask_; }

  // Copies n bytes of the selected read plane from offset into dst. Bytes beyond the plane
  // read as 0. Returns the number of bytes that lay inside the plane.
  std::size_t ReadBytes(std::size_t offset, std::uint8_t* dst, std::size_t n) const;
  // Writes n bytes from src at offset into every plane selected by the map mask. Bytes beyond
  // the plane are dropped. Returns the number of bytes that lay inside the plane.
  std::size_t WriteBytes(std::size_t offset, const std::uint8_t* src, std::size_t n);

  // Direct access for the graphics layer and the backends: PlaneBytes() cells.
  std::uint32_t* Cells() { return cells_.data(); }
  const std::uint32_t* Cells() const { return cells_.data(); }
  // One byte of one plane, and a copy of a whole plane.
  std::uint8_t PlaneByte(int p, std::size_t offset) const {
    return static_cast<std::uint8_t>(cells_[offset] >> (8 * (p & 3)));
  }
  std::vector<std::uint8_t> PlaneCopy(int p) const;

  // The byte b in each of the four lanes of a cell, and the cell of a colour: 0xFF in the lane of
  // every plane whose bit the colour sets.
  static std::uint32_t Spread(std::uint8_t b) { return 0x01010101u * b; }
  static std::uint32_t ColourCell(int colour) {
    return ((colour & 1) ? 0xFFu : 0u) | ((colour & 2) ? 0xFF00u : 0u) |
           ((colour & 4) ? 0xFF0000u : 0u) | ((colour & 8) ? 0xFF000000u : 0u);
  }

  // Counts every change of display memory; the headless backend uses it to tell whether the
  // program drew anything between two polls of the input.
  std::uint64_t Generation() const { return generation_; }
  void Touch() { ++generation_; }
  // A display that replaces another goes on counting from the old one's generation.
  void ContinueGeneration(std::uint64_t from) { generation_ = from; }

  void Clear();

 private:
  int width_, height_, bytesPerRow_;
  std::size_t planeBytes_;
  std::vector<std::uint32_t> cells_;
  int readPlane_ = 0;
  std::uint8_t mapMask_ = 0x0F;
  std::uint64_t generation_ = 0;
};

// The 16 palette registers and the overscan register, as the video BIOS reads and sets them
// all at once (17 bytes). Each register holds a 6-bit EGA colour: bits 0..2 blue, green, red at
// two thirds intensity, bits 3..5 the same at one third.
using PaletteRegisters = std::array<std::uint8_t, 17>;

// The power-on values: 0, 1, 2, 3, 4, 5, 20, 7, 56 .. 63 and overscan 0.
PaletteRegisters DefaultPalette();

// 0xRRGGBB of a 6-bit EGA colour value.
std::uint32_t EgaColourRgb(std::uint8_t value);

// The display of the running program (owned by the graphics layer; valid after InitGraph).
DisplayMemory& Display();
bool DisplayReady();
// Gives the program a new, cleared display of width x height pixels (called by InitGraph).
// On a two-colour screen RenderRgb shows every lit pixel white and ignores the palette.
void CreateDisplay(int width, int height, bool twoColours);
bool DisplayTwoColours();

// Read and set all palette registers (video BIOS functions 1009h and 1002h).
void GetAllPalette(PaletteRegisters& out);
void SetAllPalette(const PaletteRegisters& in);

// The 0xRRGGBB colours of the 16 colour numbers through the present palette; on two-colour
// modes every lit colour is white.
std::array<std::uint32_t, 16> ScreenColours();
// The screen as 0xRRGGBB pixels through the palette (width · height values).
void RenderRgb(std::vector<std::uint32_t>& out);
// The screen through the given colours of the 16 colour numbers instead of the palette.
void RenderRgb(std::vector<std::uint32_t>& out, const std::array<std::uint32_t, 16>& colours);

}  // namespace platform
