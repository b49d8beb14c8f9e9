#pragma once
// Recording a film: the name dialog and the recording of one period, frame by frame.
#include <cstdint>
#include <string>

#include "film/film_file.h"
#include "film/film_menus.h"
#include "film/film_player.h"
#include "ui/input_dialog.h"

namespace film {

// The status line while a film is recorded (code page 437).
std::string RecordStatusText();
// The characters a film name may hold: digits, letters and the characters 91 to 96 but the
// backslash.
ui::CharSet FilmNameCharacters();

// The name dialog: sets filmOk, filmName and framesWritten. An existing name is refused.
void AskFilmName(FilmState& state);
// Records 10·k frames under filmName (k = 0: nothing) with the time step T / (10·k); the
// caller restores the time step. ESC or the right button ends it at the next frame; the key
// read last is the player's lastKey. The frames recorded are counted in menus.frameIndex.
void RecordFrames(FilmState& state, Player& player, FilmMenus& menus, int16_t k);

}  // namespace film
