/*
 * Saves the screen as a numbered PNG. The names present are listed first, then the lowest free one
 * is claimed by creating an empty file, which the PNG writer fills through its full path. A failed
 * write gives the name back.
 */
#include "backends/screenshot.h"

#include <cstdio>
#include <set>
#include <vector>

#include "formats/png_writer.h"
#include "graphics/graph.h"
#include "machine/display.h"
#include "machine/files.h"

namespace platform {

namespace {

// The numbers of the screenshot names in the working directory, in any letter case.
std::set<int> TakenNumbers() {
  std::set<int> taken;
  SearchRec rec;
  for (int r = FindFirst("ORV????.png", rec); r == dosOk; r = FindNext(rec)) {
    int n = 0;
    bool digits = true;
    // Characters 3 to 6 are the four places of the pattern: "0012" gives 12. With a non-digit
    // among them n is meaningless and is dropped below.
    for (int i = 3; i < 7; ++i) {
      const char c = rec.name[static_cast<std::size_t>(i)];
      digits = digits && c >= '0' && c <= '9';
      n = 10 * n + (c - '0');
    }
    if (digits) taken.insert(n);
  }
  return taken;
}

std::string PathInWorkingDirectory(const std::string& name) {
  return FileRoot().empty() ? name : FileRoot() + "/" + name;
}

}  // namespace

std::string ScreenshotName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "ORV%04d.png", n);
  return name;
}

std::string SaveScreenshot(std::string& error) {
  if (!DisplayReady() || !GraphicsActive()) {
    error = "there is no picture on the screen";
    return "";
  }
  const std::set<int> taken = TakenNumbers();
  // Gaps are filled: with 1 and 3 taken, the next picture gets 2.
  for (int n = 1; n <= maxScreenshots; ++n) {
    if (taken.count(n)) continue;
    const std::string name = ScreenshotName(n);
    // The name is claimed by creating the file; one that appeared meanwhile is passed over.
    FileHandle handle = -1;
    const int result = FileCreateNew(name, handle);
    // Only a name that exists moves on to the next number; another error ends the search.
    if (result == dosFileExists) continue;
    if (result != dosOk) {
      error = "cannot create " + name + " (DOS error " + std::to_string(result) + ")";
      return "";
    }
    // The handle only served the claim; the PNG writer gets a path instead.
    FileClose(handle);
    std::vector<uint32_t> rgb;
    RenderRgb(rgb);
    const DisplayMemory& display = Display();
    if (!WriteRgbPng(PathInWorkingDirectory(name), display.Width(), display.Height(), rgb, 1,
                     error)) {
      FileErase(name);
      return "";
    }
    return name;
  }
  error = "all names from " + ScreenshotName(1) + " to " + ScreenshotName(maxScreenshots) +
          " are taken";
  return "";
}

}  // namespace platform
