#pragma once
// The three commands of the Film menu, called by the shell's menu dispatch with the film
// state, the player and the film commands' menus.
#include "film/film_file.h"
#include "film/film_menus.h"
#include "film/film_player.h"

namespace film {

// " Film aufnehmen ": asks for a name and a length and records one period into a new film.
void RecordFilm(FilmState& state, Player& player, FilmMenus& menus);
// " Film  zeigen  ": lets the user choose a film and plays it; the screen comes back afterwards.
void ShowFilm(FilmState& state, Player& player, FilmMenus& menus);
// " Film  löschen ": lets the user choose a film and erases its files.
void DeleteFilm(FilmState& state, FilmMenus& menus);

}  // namespace film
