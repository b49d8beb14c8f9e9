#pragma once
// The title screen shown between the graphics start-up and the working screen when the program
// is started without a first argument: three shaded panels, a column, the program's name and
// subject, and twinkling squares, until a key, a click or about four seconds have passed.
namespace shell {

// Draws the title screen, runs the animation and clears the screen again. A key that ends it
// stays waiting for the main loop.
void ShowTitleScreen();

}  // namespace shell
