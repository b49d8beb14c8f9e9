#pragma once
// The browser backend (Emscripten): the display drawn on the page's canvas through the palette
// with our own pointer over it, keys and mouse of the page mapped to DOS codes and the driver's
// pointer, tones through Web Audio, and every poll and delay yielding to the browser (Asyncify),
// so that the program's polling loops run unchanged and the page stays responsive. The page's
// script (web/page.js) collects the events, places the canvas and keeps the films of the
// working directory in the browser's IndexedDB, each film stored when its file is closed.
#include <memory>
#include <string>

#include "backends/options.h"
#include "machine/backend.h"

namespace platform {

std::unique_ptr<Backend> CreateWebBackend(const Options& options, std::string& error);

// A program that has polled this often and this long without anything new counts as idle: the
// backend then gives the browser the time, and the page reports it (the tests wait for it).
inline constexpr unsigned webIdlePolls = 32;
inline constexpr unsigned webIdleAfterMs = 5;

}  // namespace platform
