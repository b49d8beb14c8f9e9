#pragma once
// Pictures of the screen taken in the window (F12): the screen through the palette, without the
// pointer, as ORV0001.png, ORV0002.png, ... in the working directory, under the first of those
// names that is still free. An existing file is never written over.
#include <string>

namespace platform {

inline constexpr int maxScreenshots = 9999;

// "ORV" and n with four digits, ".png".
std::string ScreenshotName(int n);

// Writes the screen under the next free name and returns that name; "" with error set when
// there is no screen, every name is taken or the file could not be written (no file is left
// behind then).
std::string SaveScreenshot(std::string& error);

}  // namespace platform
