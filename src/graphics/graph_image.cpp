// Saving and restoring screen blocks. A block is stored as a four-byte header (width − 1 and
// height − 1, 16-bit little-endian) followed, row by row, by the row's bits in plane 0, 1, 2
// and 3, each (width + 7) / 8 bytes with the leftmost pixel in the most significant bit.
#include <algorithm>
#include <cstring>

#include "graphics/graph.h"
#include "graphics/graph_internal.h"

namespace platform {

using graph::g;

namespace {

// Copies rectangles of pixels between display memory and a buffer owned by the caller. ImageSize
// gives the byte count the caller must provide before GetImage fills the buffer; both order the
// corners the same way, so their sizes agree. PutImage takes the dimensions from the block's
// header instead. Saving ignores the clip rectangle, while drawing is limited to it.
constexpr uint32_t kHeaderBytes = 4;

void Normalise(int& x1, int& y1, int& x2, int& y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
}

// A 10 by 3 block takes 4 + 3 * 4 * 2 = 28 bytes. The largest one 16-bit corners can span, 65536
// by 65536, needs 2^31 + 4, which still fits the result.
uint32_t BlockBytes(uint32_t width, uint32_t height) {
  return kHeaderBytes + height * 4u * ((width + 7u) / 8u);
}

}  // namespace

uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The viewport origin is left out because it cancels in the differences.
  int ax1 = x1, ay1 = y1, ax2 = x2, ay2 = y2;
  Normalise(ax1, ay1, ax2, ay2);
  return BlockBytes(static_cast<uint32_t>(ax2 - ax1 + 1), static_cast<uint32_t>(ay2 - ay1 + 1));
}

void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer) {
  if (buffer == nullptr) return;
  int ax1 = g.viewport.x1 + x1, ay1 = g.viewport.y1 + y1;
  int ax2 = g.viewport.x1 + x2, ay2 = g.viewport.y1 + y2;
  Normalise(ax1, ay1, ax2, ay2);
  const uint32_t w = static_cast<uint32_t>(ax2 - ax1 + 1), h = static_cast<uint32_t>(ay2 - ay1 + 1);
  auto* out = static_cast<uint8_t*>(buffer);
  const uint16_t header[2] = {static_cast<uint16_t>(w - 1), static_cast<uint16_t>(h - 1)};
  out[0] = header[0] & 0xFF;
  out[1] = header[0] >> 8;
  out[2] = header[1] & 0xFF;
  out[3] = header[1] >> 8;
  const uint32_t lineBytes = (w + 7) / 8;
  // The loop below only sets bits, so the planes must start at zero. Without initialised graphics
  // the block stays all colour 0 behind a valid header.
  std::memset(out + kHeaderBytes, 0, BlockBytes(w, h) - kHeaderBytes);
  const DisplayMemory& d = Display();
  for (uint32_t row = 0; row < h; ++row) {
    uint8_t* planes = out + kHeaderBytes + row * 4 * lineBytes;
    for (uint32_t col = 0; col < w; ++col) {
      // Pixels beyond the screen are saved as colour 0.
      const int c =
          g.initialised ? d.GetPixel(ax1 + static_cast<int>(col), ay1 + static_cast<int>(row)) : 0;
      // Column 10 is bit 0x20 of byte 1 in each plane's row.
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (col & 7));
      for (int p = 0; p < 4; ++p)
        if (c & (1 << p)) planes[p * lineBytes + col / 8] |= bit;
    }
  }
}

void PutImage(int16_t x, int16_t y, const void* buffer, int16_t mode) {
  if (!g.initialised || buffer == nullptr) return;
  const auto* in = static_cast<const uint8_t*>(buffer);
  const uint32_t w = (in[0] | (in[1] << 8)) + 1u, h = (in[2] | (in[3] << 8)) + 1u;
  const uint32_t lineBytes = (w + 7) / 8;
  const graph::ClipRect clip = graph::Clip();
  const int left = g.viewport.x1 + x, top = g.viewport.y1 + y;
  DisplayMemory& d = Display();
  // Rows and columns count from the block's own corner: with top three rows above the clip
  // rectangle, rowFrom is 3. A block wholly outside gives an empty range.
  const int rowFrom = std::max(0, clip.y1 - top), rowTo = std::min<int>(h - 1, clip.y2 - top);
  const int colFrom = std::max(0, clip.x1 - left), colTo = std::min<int>(w - 1, clip.x2 - left);
  for (int row = rowFrom; row <= rowTo; ++row) {
    const uint8_t* planes = in + kHeaderBytes + static_cast<uint32_t>(row) * 4 * lineBytes;
    for (int col = colFrom; col <= colTo; ++col) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (col & 7));
      int c = 0;
      for (int p = 0; p < 4; ++p)
        if (planes[p * lineBytes + col / 8] & bit) c |= 1 << p;
      // Any mode other than XORPut overwrites the screen, colour 0 included.
      if (mode == XORPut)
        d.XorPixel(left + col, top + row, c);
      else
        d.SetPixel(left + col, top + row, c);
    }
  }
}

}  // namespace platform
