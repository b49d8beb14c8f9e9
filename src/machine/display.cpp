#include "machine/display.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "machine/machine.h"

namespace platform {

DisplayMemory::DisplayMemory(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      bytesPerRow_((std::max(width, 1) + 7) / 8),
      planeBytes_(static_cast<std::size_t>(bytesPerRow_) * static_cast<std::size_t>(height_ + 20)) {
  for (auto& plane : planes_) plane.assign(planeBytes_, 0);
}

int DisplayMemory::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::size_t at = static_cast<std::size_t>(y) * bytesPerRow_ + (x >> 3);
  const int shift = 7 - (x & 7);
  return ((planes_[0][at] >> shift) & 1) | (((planes_[1][at] >> shift) & 1) << 1) |
         (((planes_[2][at] >> shift) & 1) << 2) | (((planes_[3][at] >> shift) & 1) << 3);
}

void DisplayMemory::XorPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t at = static_cast<std::size_t>(y) * bytesPerRow_ + (x >> 3);
  const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
  for (int p = 0; p < 4; ++p)
    if (colour & (1 << p)) planes_[p][at] ^= bit;
  ++generation_;
}

void DisplayMemory::FillSpan(int x1, int x2, int y, int colour) {
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_ - 1);
  if (y < 0 || y >= height_ || x1 > x2) return;
  const std::size_t row = static_cast<std::size_t>(y) * bytesPerRow_;
  const int b1 = x1 >> 3, b2 = x2 >> 3;
  const std::uint8_t head = static_cast<std::uint8_t>(0xFF >> (x1 & 7));
  const std::uint8_t tail = static_cast<std::uint8_t>(0xFF << (7 - (x2 & 7)));
  for (int p = 0; p < 4; ++p) {
    std::uint8_t* bytes = planes_[p].data() + row;
    const bool on = colour & (1 << p);
    auto put = [&](int b, std::uint8_t mask) {
      bytes[b] = on ? static_cast<std::uint8_t>(bytes[b] | mask)
                    : static_cast<std::uint8_t>(bytes[b] & ~mask);
    };
    if (b1 == b2) {
      put(b1, head & tail);
      continue;
    }
    put(b1, head);
    if (b2 - b1 > 1) std::memset(bytes + b1 + 1, on ? 0xFF : 0x00, b2 - b1 - 1);
    put(b2, tail);
  }
  ++generation_;
}

std::size_t DisplayMemory::ReadBytes(std::size_t offset, std::uint8_t* dst, std::size_t n) const {
  const std::vector<std::uint8_t>& plane = planes_[readPlane_];
  const std::size_t inside = offset < planeBytes_ ? std::min(n, planeBytes_ - offset) : 0;
  if (inside > 0) std::memcpy(dst, plane.data() + offset, inside);
  if (n > inside) std::memset(dst + inside, 0, n - inside);
  return inside;
}

std::size_t DisplayMemory::WriteBytes(std::size_t offset, const std::uint8_t* src, std::size_t n) {
  const std::size_t inside = offset < planeBytes_ ? std::min(n, planeBytes_ - offset) : 0;
  if (inside == 0) return 0;
  for (int p = 0; p < 4; ++p)
    if (mapMask_ & (1 << p)) std::memcpy(planes_[p].data() + offset, src, inside);
  ++generation_;
  return inside;
}

void DisplayMemory::Clear() {
  for (auto& plane : planes_) std::fill(plane.begin(), plane.end(), 0);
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
  const std::uint8_t* planes[4] = {d.Plane(0), d.Plane(1), d.Plane(2), d.Plane(3)};
  std::uint32_t* px = out.data();
  for (int y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * bpr;
    for (int x = 0; x < w; ++x) {
      const std::size_t at = row + (x >> 3);
      const int shift = 7 - (x & 7);
      const int c = ((planes[0][at] >> shift) & 1) | (((planes[1][at] >> shift) & 1) << 1) |
                    (((planes[2][at] >> shift) & 1) << 2) | (((planes[3][at] >> shift) & 1) << 3);
      *px++ = colourOf[c];
    }
  }
}

}  // namespace platform
