#pragma once
// PNG files of the screen (libpng): snapshots of the headless backend, screenshots, exports.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes width x height pixels of 0xRRGGBB as an 8-bit RGB PNG. Each pixel becomes a
// scale x scale block. The file replaces whatever stood at path only once it is complete (see
// OutputFile). Returns false (with the reason, naming path, in error) when it cannot be written.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
                 int scale, std::string& error);

// Writes the same picture as a 4-bit palette PNG at a fast compression level, which is what the
// program's screens (at most 16 colours) need; a picture of more colours is written as RGB.
bool WritePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& rgb, int scale, std::string& error);

// Reads an RGB or RGBA PNG into 0xRRGGBB pixels (for tests comparing against golden images).
bool ReadRgbPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb,
                std::string& error);

}  // namespace platform
