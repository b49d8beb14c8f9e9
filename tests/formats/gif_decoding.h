/*
 * Turns a GIF into complete pictures, so that a test can compare pixels however the frames were
 * cut down or made transparent. Decode has giflib read the whole file, then puts the images in
 * order onto one canvas: draw, copy the canvas as a frame, dispose. Each picture therefore depends
 * on the ones before it. If the file cannot be opened or read, error is set and frames stays
 * empty.
 */
#pragma once
// Reads an animated GIF back with giflib as a viewer shows it: every frame put over the picture
// before it as its disposal asks, as 0xRRGGBB pixels of the whole picture.
#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gifdecoding {

struct Frame {
  std::vector<uint32_t> rgb;
  int delay = 0;  // hundredths of a second
};

struct Animation {
  int width = 0, height = 0;
  std::vector<uint32_t> colourTable;  // the global colour table
  bool loops = false;                 // the Netscape extension with repeat count 0
  std::vector<Frame> frames;
  std::string error;
};

inline uint32_t Rgb(const GifColorType& c) {
  return (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
}

inline Animation Decode(const std::string& path) {
  Animation a;
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (!gif) {
    a.error = GifErrorString(code);
    return a;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    a.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return a;
  }
  a.width = gif->SWidth;
  a.height = gif->SHeight;
  if (gif->SColorMap)
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i)
      a.colourTable.push_back(Rgb(gif->SColorMap->Colors[i]));
  // The canvas starts in the background colour, or in black when there is no global table.
  std::vector<uint32_t> canvas(static_cast<std::size_t>(a.width) * a.height,
                               a.colourTable.empty() ? 0 : a.colourTable[gif->SBackGroundColor]);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = image.ExtensionBlocks[e];
      // The repeat count sits in the block after the name: 1, then the count with its low byte
      // first. Bytes 1, 0, 0 mean endless; 1, 5, 0 would leave loops false.
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0" &&
          e + 1 < image.ExtensionBlockCount) {
        const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
        a.loops =
            data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
      }
    }
    // These values stand when an image has no control block, since the call below then changes
    // nothing.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& d = image.ImageDesc;
    // A frame's own colour table goes before the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    const std::vector<uint32_t> before = canvas;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int c = image.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
        if (c == control.TransparentColor) continue;
        const int cx = d.Left + x, cy = d.Top + y;
        if (cx < 0 || cy < 0 || cx >= a.width || cy >= a.height || !map || c >= map->ColorCount)
          continue;
        canvas[static_cast<std::size_t>(cy) * a.width + cx] = Rgb(map->Colors[c]);
      }
    // Stored before disposal, which only prepares the canvas for the next frame.
    a.frames.push_back({canvas, control.DelayTime});
    if (control.DisposalMode == DISPOSE_PREVIOUS) canvas = before;
    if (control.DisposalMode == DISPOSE_BACKGROUND)
      for (int y = d.Top; y < d.Top + d.Height; ++y)
        for (int x = d.Left; x < d.Left + d.Width; ++x)
          if (x >= 0 && y >= 0 && x < a.width && y < a.height)
            canvas[static_cast<std::size_t>(y) * a.width + x] =
                a.colourTable[gif->SBackGroundColor];
  }
  // Everything returned is a copy, so giflib's data can be freed here.
  DGifCloseFile(gif, &code);
  return a;
}

}  // namespace gifdecoding
