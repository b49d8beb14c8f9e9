#pragma once
// The window backend (SDL2): the display shown through the palette, scaled by a whole factor,
// keys mapped to DOS codes, the pointer drawn over the picture, tones through SDL audio.
#include <memory>

#include "platform/backend.h"
#include "platform/options.h"

namespace platform {

// nullptr (with error set) when SDL cannot start at all; a missing display is reported later,
// by OpenScreen, as the graphics start-up expects.
std::unique_ptr<Backend> CreateSdlBackend(const Options& options, std::string& error);

}  // namespace platform
