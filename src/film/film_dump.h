#pragma once
// The film subsystem's part of the headless state dump.
#include "film/film_file.h"
#include "film/film_player.h"
#include "formats/json_fwd.h"

namespace film {

// Adds "film" {filmName, filmFrameCount, framesWritten, filmVersion, filmOk, lastMessage,
// geometry {planeCount, bytesPerPlane, bandOffset, planeMasks}, player {currentFrame,
// pointerX, pointerY, glyphX, glyphY, lastKey}} to the dump object.
void DumpState(platform::Json& dump, const FilmState& state, const Player& player);

}  // namespace film
