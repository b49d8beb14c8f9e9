#pragma once
// The 8 x 8 screen font in code page 437 order: row r of character c is kFont8x8[c][r], the
// leftmost pixel in the most significant bit.

namespace platform {

extern const unsigned char kFont8x8[256][8];

}  // namespace platform
