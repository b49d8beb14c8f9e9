#pragma once
// The help screen (F1): the info file Orvantis.TXT over the whole screen, in the menu colours,
// scrolled with the arrow keys and Page Up/Down and closed by ESC or F1. It leaves the screen,
// the drawing state and the pointer exactly as it found them.
#include <string>
#include <vector>

namespace ui {

// The lines of the info file as code page 437 texts (the file itself is UTF-8).
const std::vector<std::string>& HelpLines();

// Shows the help and waits until it is closed.
void ShowHelp();

// The help comes with F1 wherever the program reads the keyboard from now on.
void InstallHelpKey();

}  // namespace ui
