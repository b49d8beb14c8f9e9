// The browser build has no libpng and no use for PNG files: the page shows the screen on its
// canvas. The headless backend, which writes them, is linked in but never started here.
#include "formats/png_writer.h"

namespace platform {

bool WriteRgbPng(const std::string& path, int, int, const std::vector<uint32_t>&, int,
                 std::string& error) {
  error = path + ": the browser build writes no PNG files";
  return false;
}

bool ReadRgbPng(const std::string& path, int&, int&, std::vector<uint32_t>&, std::string& error) {
  error = path + ": the browser build reads no PNG files";
  return false;
}

}  // namespace platform
