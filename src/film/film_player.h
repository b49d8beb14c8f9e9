#pragma once
// The film player: shows a recorded film frame by frame with its control panel.
#include <cstdint>
#include <string>

namespace film {

// Sets the panel texts and colours for the display in use (mono: the monochrome setting).
void SetUpPanel(bool mono);

}  // namespace film
