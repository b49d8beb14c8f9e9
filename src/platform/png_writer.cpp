/*
 * Writes and reads RGB images as PNG files through libpng, with pixels held as 0xRRGGBB. Errors
 * inside libpng reach OnPngError, which stores the message in the caller's string and jumps back
 * to the setjmp of the running function, where the libpng structures are freed and false is
 * returned. Writing goes through an OutputFile and counts as done when its Commit succeeds;
 * reading uses a plain C file that closes itself.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/output_file.h"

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
  // The error pointer is the string given to the create call. This handler must not return, since
  // libpng cannot continue after an error.
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to standard error.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng hands its encoded bytes to the output file; a failed write shows at the commit.
void WriteToOutput(png_structp png, png_bytep data, png_size_t n) {
  static_cast<OutputFile*>(png_get_io_ptr(png))->Write(data, n);
}

// Has to be passed although it is empty: given a null flush function, libpng falls back to one
// that treats the io pointer as a FILE, and here it is an OutputFile.
void FlushNothing(png_structp) {}

}  // namespace

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
                 int scale, std::string& error) {
  if (width <= 0 || height <= 0 || scale <= 0 ||
      rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    error = "invalid image size";
    return false;
  }
  OutputFile file;
  if (!file.Open(path, error)) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  const std::size_t outWidth = static_cast<std::size_t>(width) * scale;
  // One output row, used again for each line of the image: 320 pixels at scale 2 make 640 pixels,
  // or 1920 bytes. It is built before setjmp, so a jump back does not skip its destructor.
  std::vector<png_byte> row(outWidth * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path + (error.empty() ? "" : ": " + error);
    return false;
  }
  png_set_write_fn(png, &file, WriteToOutput, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(outWidth), static_cast<png_uint_32>(height * scale), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_byte* out = row.data();
    for (int x = 0; x < width; ++x) {
      const uint32_t c = rgb[static_cast<std::size_t>(y) * width + x];
      // Repeating the pixel here widens the image; writing the finished row scale times below
      // stretches it in height. The top byte of the colour is ignored.
      for (int k = 0; k < scale; ++k) {
        *out++ = static_cast<png_byte>(c >> 16);
        *out++ = static_cast<png_byte>(c >> 8);
        *out++ = static_cast<png_byte>(c);
      }
    }
    for (int k = 0; k < scale; ++k) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file.Commit(error);
}

// The caller's width, height and pixels are set after the whole file has been decoded, so a
// failure changes nothing but error.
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
  // The signature check has already consumed these eight bytes, so libpng must be told not to
  // expect them again.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  // Every colour type and depth is brought to 8-bit RGB with an alpha byte.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // The filler goes to images without alpha; an existing alpha channel stays. Either way a pixel
  // takes four bytes, which the buffer size below relies on.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow the transformations above, so that libpng delivers rows in the converted layout.
  png_read_update_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // The limit also bounds the buffer: 16384 x 16384 pixels of four bytes are 2^30 bytes.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = path + ": unsupported image size";
    return false;
  }
  pixels.resize(static_cast<std::size_t>(w) * h * 4);
  rows.resize(h);
  // The row pointers lead into pixels, which must not be resized from here until the image is
  // read.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<std::size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  rgb.resize(static_cast<std::size_t>(w) * h);
  // Alpha is dropped without blending: a transparent pixel keeps its stored colour.
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = (uint32_t(pixels[4 * i]) << 16) | (uint32_t(pixels[4 * i + 1]) << 8) | pixels[4 * i + 2];
  return true;
}

}  // namespace platform
