#pragma once
// The three commands of the Film menu, called by the shell's menu dispatch with the film
// state and the player.
#include "film/film_file.h"
#include "film/film_player.h"

namespace film {

// " Film aufnehmen ": asks for a name and a length and records one period into a new film.
void RecordFilm(FilmState& state, Player& player);
// " Film  zeigen  ": lets the user choose a film and plays it; the screen comes back afterwards.
void ShowFilm(FilmState& state, Player& player);
// " Film  löschen ": lets the user choose a film and erases its files.
void DeleteFilm(FilmState& state);

}  // namespace film
