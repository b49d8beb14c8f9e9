/*
 * Keeps a 16-colour picture as four bit planes packed into 32-bit cells and turns it into RGB
 * pixels through the palette registers. Pixels and spans are drawn in all four lanes of a cell at
 * once under a bit mask, while ReadBytes and WriteBytes go through the selected read plane and the
 * map mask. The display and the palette live in the shared machine.screen, where CreateDisplay
 * replaces both together. Drawing methods raise a generation counter that runs on when the display
 * is replaced.
 */
#include "machine/display.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "machine/machine.h"

namespace platform {

// Sizes below 1 become 1, so there is at least one cell per row. planeBytes_ is computed from
// bytesPerRow_ and height_, which must therefore stay declared before it in the class.
DisplayMemory::DisplayMemory(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      bytesPerRow_((std::max(width, 1) + 7) / 8),
      planeBytes_(static_cast<std::size_t>(bytesPerRow_) * static_cast<std::size_t>(height_ + 20)) {
  cells_.assign(planeBytes_, 0);
}

int DisplayMemory::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::size_t at = static_cast<std::size_t>(y) * bytesPerRow_ + (x >> 3);
  const int shift = 7 - (x & 7);
  const std::uint32_t cell = cells_[at] >> shift;
  // After the shift, the pixel's bit of plane p stands at bit 8p; shifting by a further 7, 14 and
  // 21 brings planes 1 to 3 down to bits 1 to 3. For x = 10 the byte is 1 and the shift 5, so
  // plane 2's bit moves from 21 to 16 and then to 2.
  return static_cast<int>((cell & 1) | ((cell >> 7) & 2) | ((cell >> 14) & 4) | ((cell >> 21) & 8));
}

std::vector<std::uint8_t> DisplayMemory::PlaneCopy(int p) const {
  std::vector<std::uint8_t> plane(planeBytes_);
  for (std::size_t i = 0; i < planeBytes_; ++i) plane[i] = PlaneByte(p, i);
  return plane;
}

void DisplayMemory::XorPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t at = static_cast<std::size_t>(y) * bytesPerRow_ + (x >> 3);
  // Only planes set in colour are flipped, so drawing the same pixel twice restores it.
  cells_[at] ^= Spread(static_cast<std::uint8_t>(0x80 >> (x & 7))) & ColourCell(colour);
  ++generation_;
}

void DisplayMemory::FillSpan(int x1, int x2, int y, int colour) {
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_ - 1);
  if (y < 0 || y >= height_ || x1 > x2) return;
  const std::size_t row = static_cast<std::size_t>(y) * bytesPerRow_;
  const int b1 = x1 >> 3, b2 = x2 >> 3;
  // For x1 = 10 and x2 = 13 both ends fall in byte 1: head is 0x3F, tail is 0xFC, and together
  // they give 0x3C, which is pixels 10 to 13.
  const std::uint8_t head = static_cast<std::uint8_t>(0xFF >> (x1 & 7));
  const std::uint8_t tail = static_cast<std::uint8_t>(0xFF << (7 - (x2 & 7)));
  const std::uint32_t colourCell = ColourCell(colour);
  std::uint32_t* cells = cells_.data() + row;
  auto put = [&](int b, std::uint8_t mask) {
    const std::uint32_t bits = Spread(mask);
    cells[b] = (cells[b] & ~bits) | (bits & colourCell);
  };
  if (b1 == b2) {
    put(b1, head & tail);
  } else {
    put(b1, head);
    std::fill(cells + b1 + 1, cells + b2, colourCell);
    put(b2, tail);
  }
  ++generation_;
}

std::size_t DisplayMemory::ReadBytes(std::size_t offset, std::uint8_t* dst, std::size_t n) const {
  // The offset is compared first because the unsigned subtraction would wrap for an offset past
  // the end.
  const std::size_t inside = offset < planeBytes_ ? std::min(n, planeBytes_ - offset) : 0;
  for (std::size_t i = 0; i < inside; ++i) dst[i] = PlaneByte(readPlane_, offset + i);
  if (n > inside) std::memset(dst + inside, 0, n - inside);
  return inside;
}

std::size_t DisplayMemory::WriteBytes(std::size_t offset, const std::uint8_t* src, std::size_t n) {
  const std::size_t inside = offset < planeBytes_ ? std::min(n, planeBytes_ - offset) : 0;
  if (inside == 0) return 0;
  // The map mask is expanded as if it were a colour: 5 gives 0x00FF00FF, so planes 1 and 3 keep
  // their bytes.
  const std::uint32_t lanes = ColourCell(mapMask_);
  std::uint32_t* cells = cells_.data() + offset;
  for (std::size_t i = 0; i < inside; ++i)
    cells[i] = (cells[i] & ~lanes) | (Spread(src[i]) & lanes);
  ++generation_;
  return inside;
}

void DisplayMemory::Clear() {
  std::fill(cells_.begin(), cells_.end(), 0u);
  ++generation_;
}

PaletteRegisters DefaultPalette() {
  return {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63, 0};
}

std::uint32_t EgaColourRgb(std::uint8_t value) {
  // Bits 0..2 are blue, green and red at two thirds, bits 3..5 the same at one third.
  auto level = [value](int strong, int weak) {
    return ((value >> strong) & 1) * 170u + ((value >> weak) & 1) * 85u;
  };
  // Value 20 has bits 2 and 4 set: red 170, green 85, blue 0, which is 0xAA5500.
  return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

DisplayMemory& Display() {
  // Before the first InitGraph a one-pixel display stands in, so that nothing can crash.
  std::unique_ptr<DisplayMemory>& display = machine.screen.display;
  if (!display) display = std::make_unique<DisplayMemory>(1, 1);
  return *display;
}

bool DisplayReady() { return machine.screen.displayCreated; }

void CreateDisplay(int width, int height, bool twoColours) {
  Machine::Screen& screen = machine.screen;
  // Read before the old display is destroyed. The extra 1 makes the replacement itself count as a
  // change.
  const std::uint64_t generation = screen.display ? screen.display->Generation() + 1 : 0;
  screen.display = std::make_unique<DisplayMemory>(width, height);
  screen.display->ContinueGeneration(generation);
  screen.displayCreated = true;
  screen.twoColourDisplay = twoColours;
  screen.palette = DefaultPalette();
}

bool DisplayTwoColours() { return machine.screen.twoColourDisplay; }

void GetAllPalette(PaletteRegisters& out) { out = machine.screen.palette; }

void SetAllPalette(const PaletteRegisters& in) {
  for (std::size_t i = 0; i < in.size(); ++i) machine.screen.palette[i] = in[i] & 0x3F;
  // New colours alter the picture without touching a cell, so the change is counted here.
  if (machine.screen.display) machine.screen.display->Touch();
}

std::array<std::uint32_t, 16> ScreenColours() {
  std::array<std::uint32_t, 16> colourOf;
  const Machine::Screen& screen = machine.screen;
  for (int c = 0; c < 16; ++c)
    colourOf[c] =
        screen.twoColourDisplay ? (c != 0 ? 0xFFFFFFu : 0u) : EgaColourRgb(screen.palette[c]);
  return colourOf;
}

void RenderRgb(std::vector<std::uint32_t>& out) { RenderRgb(out, ScreenColours()); }

void RenderRgb(std::vector<std::uint32_t>& out, const std::array<std::uint32_t, 16>& colourOf) {
  DisplayMemory& d = Display();
  const int w = d.Width(), h = d.Height(), bpr = d.BytesPerRow();
  out.resize(static_cast<std::size_t>(w) * h);
  const std::uint32_t* cells = d.Cells();
  std::uint32_t* px = out.data();
  for (int y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * bpr;
    for (int x = 0; x < w; ++x) {
      // Gathers the colour index as GetPixel does, but without its bounds test, since x and y stay
      // within the visible area.
      const std::uint32_t cell = cells[row + (x >> 3)] >> (7 - (x & 7));
      const std::uint32_t c =
          (cell & 1) | ((cell >> 7) & 2) | ((cell >> 14) & 4) | ((cell >> 21) & 8);
      *px++ = colourOf[c];
    }
  }
}

}  // namespace platform
