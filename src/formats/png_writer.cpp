/*
 * Writes pictures as RGB or 4-bit palette PNG files and reads PNG files back into 0xRRGGBB pixels.
 * Both writers check the picture, then pass WritePng a format and a function that fills one output
 * row at a time, so the enlarged picture is not held in memory. The encoded bytes go through an
 * OutputFile, and the target is replaced at its Commit. Errors inside libpng jump back to the
 * setjmp of the running function, which frees the libpng structures and returns false.
 */
#include "formats/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "machine/output_file.h"

namespace platform {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through longjmp; the message is kept for the caller.
void OnPngError(png_structp png, png_const_charp message) {
  // The error pointer is the caller's error string, handed over when the write or read structure
  // was created.
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  // libpng does not expect its error handler to return, so the jump goes to the setjmp point of
  // WritePng or ReadRgbPng.
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng hands its encoded bytes to the output file; a failed write shows at the commit.
void WriteToOutput(png_structp png, png_bytep data, png_size_t n) {
  static_cast<OutputFile*>(png_get_io_ptr(png))->Write(data, n);
}

// Needed although it does nothing: given no flush function, libpng falls back to its own, which
// would treat the OutputFile as a C stream.
void FlushNothing(png_structp) {}

}  // namespace

namespace {

// The format of a PNG file to write: colour type, bit depth, palette and compression level.
struct PngFormat {
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  std::vector<png_color> palette;
  int level = Z_DEFAULT_COMPRESSION;
};

// Writes a PNG of outWidth x outHeight pixels; row(y, bytes) fills the bytes of output row y.
template <typename Row>
bool WritePng(const std::string& path, std::size_t outWidth, std::size_t outHeight,
              std::size_t rowBytes, const PngFormat& format, Row row, std::string& error) {
  // Declared ahead of setjmp, so its destructor runs normally on each return. A return before
  // Commit leaves the path with what it held.
  OutputFile file;
  if (!file.Open(path, error)) return false;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  // One row buffer serves the whole picture. It is created before setjmp because a jump past a
  // living object with a destructor is undefined behaviour.
  std::vector<png_byte> bytes(rowBytes);
  // setjmp yields 0 at first and 1 when OnPngError jumps here from a libpng call below; error then
  // holds libpng's message, which goes into the final text.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = CannotWrite(path, error);
    return false;
  }
  png_set_write_fn(png, &file, WriteToOutput, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(outWidth), static_cast<png_uint_32>(outHeight),
               format.bitDepth, format.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!format.palette.empty())
    png_set_PLTE(png, info, format.palette.data(), static_cast<int>(format.palette.size()));
  png_set_compression_level(png, format.level);
  // Rows of palette indices compress best unfiltered.
  if (format.colourType == PNG_COLOR_TYPE_PALETTE) png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (std::size_t y = 0; y < outHeight; ++y) {
    row(y, bytes.data());
    png_write_row(png, bytes.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Write failures do not stop the loop above; they come out here, so the result of Commit decides
  // whether the picture was written.
  return file.Commit(error);
}

bool ValidPicture(int width, int height, const std::vector<uint32_t>& rgb, int scale,
                  std::string& error) {
  // The product is formed in size_t, so a large width and height do not overflow int. Pixels
  // beyond width x height are ignored.
  if (width <= 0 || height <= 0 || scale <= 0 ||
      rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    error = "invalid image size";
    return false;
  }
  return true;
}

}  // namespace

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
                 int scale, std::string& error) {
  if (!ValidPicture(width, height, rgb, scale, error)) return false;
  const std::size_t outWidth = static_cast<std::size_t>(width) * scale;
  return WritePng(
      path, outWidth, static_cast<std::size_t>(height) * scale, outWidth * 3, PngFormat{},
      [&](std::size_t y, png_byte* out) {
        // Integer division repeats source rows: at scale 3, output rows 0 to 2 read source row 0
        // and row 3 reads source row 1.
        const uint32_t* in = rgb.data() + (y / scale) * width;
        for (int x = 0; x < width; ++x)
          for (int k = 0; k < scale; ++k) {
            *out++ = static_cast<png_byte>(in[x] >> 16);
            *out++ = static_cast<png_byte>(in[x] >> 8);
            *out++ = static_cast<png_byte>(in[x]);
          }
      },
      error);
}

bool WritePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& rgb, int scale, std::string& error) {
  if (!ValidPicture(width, height, rgb, scale, error)) return false;
  // The palette holds the colours in the order they first appear.
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  std::vector<uint8_t> indices(pixels);
  std::vector<uint32_t> colours;
  uint32_t last = 0;
  uint8_t lastIndex = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    const uint32_t c = rgb[i] & 0xFFFFFF;
    // A run of one colour skips the search. The test for an empty table matters when the first
    // pixel is black, since last also starts at 0 and black would get no palette entry.
    if (colours.empty() || c != last) {
      const auto found = std::find(colours.begin(), colours.end(), c);
      lastIndex = static_cast<uint8_t>(found - colours.begin());
      if (found == colours.end()) {
        // A seventeenth colour has no 4-bit index. Nothing has been written by now, so the whole
        // picture can still go out as RGB.
        if (colours.size() == 16) return WriteRgbPng(path, width, height, rgb, scale, error);
        colours.push_back(c);
      }
      last = c;
    }
    indices[i] = lastIndex;
  }
  PngFormat format;
  format.colourType = PNG_COLOR_TYPE_PALETTE;
  format.bitDepth = 4;
  format.level = Z_BEST_SPEED;
  for (const uint32_t c : colours)
    format.palette.push_back(
        {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  // A row takes half a byte per pixel, rounded up: 5 output pixels need 3 bytes.
  const std::size_t outWidth = static_cast<std::size_t>(width) * scale;
  return WritePng(
      path, outWidth, static_cast<std::size_t>(height) * scale, (outWidth + 1) / 2, format,
      [&](std::size_t y, png_byte* out) {
        const uint8_t* in = indices.data() + (y / scale) * width;
        // Two pixels a byte, the left one in the high half.
        std::size_t column = 0;
        for (int x = 0; x < width; ++x)
          for (int k = 0; k < scale; ++k, ++column) {
            // The left pixel assigns the whole byte, which also clears what the previous row left
            // in the shared buffer; the right pixel is then merged in. Indices 3 and 10 give 0x30,
            // then 0x3A.
            if (column % 2 == 0)
              out[column / 2] = static_cast<png_byte>(in[x] << 4);
            else
              out[column / 2] = static_cast<png_byte>(out[column / 2] | in[x]);
          }
      },
      error);
}

bool ReadRgbPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb,
                std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  png_byte signature[8];
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    error = path + " is not a PNG file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  // Everything with a destructor lives outside the jump from libpng's error handler.
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error.empty()) error = "cannot read " + path;
    return false;
  }
  png_init_io(png, file.get());
  // The signature check has already consumed the first 8 bytes of the stream, so libpng must be
  // told not to expect them again.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  // Every colour type and depth is brought to 8-bit RGB with an alpha byte.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Makes the conversions above take effect in the row layout; from here on a row is 4 bytes per
  // pixel, which the buffer size below relies on.
  png_read_update_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // The limit keeps the pixel buffer to at most 16384 x 16384 x 4 bytes, which is 1 GiB.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": unsupported image size";
    return false;
  }
  pixels.resize(static_cast<std::size_t>(w) * h * 4);
  rows.resize(h);
  // The row pointers lead into pixels, so that vector must not be resized until the image has been
  // read.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<std::size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // The caller's width, height and rgb are set only after the whole file has been read, so a
  // failure leaves them as they were.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  rgb.resize(static_cast<std::size_t>(w) * h);
  // The alpha byte is dropped, not blended: a transparent pixel keeps its stored colour.
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] =
        (uint32_t(pixels[4 * i]) << 16) | (uint32_t(pixels[4 * i + 1]) << 8) | pixels[4 * i + 2];
  return true;
}

}  // namespace platform
