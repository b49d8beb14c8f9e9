#pragma once
// Choosing a film from the list of film files, and loading the chosen one.
#include <optional>
#include <string>
#include <string_view>

#include "film/film_file.h"
#include "ui/menu.h"

namespace film {

// The two headings of the list's upper scroll row (code page 437).
std::string LoadHeading();    // "^^^  LADEN  ^^^  "
std::string DeleteHeading();  // "^^  LÖSCHEN  ^^  "

// True for a directory entry that is a film name: at most eight of the characters of the name
// dialog and ".flm" in any letter case.
bool IsFilmFileName(std::string_view entry);

// Shows the film list in the menu list under heading; true when a film was chosen, its name
// without extension then in filmName (and its extension as spelt on disk in filmExtension).
bool ChooseFilm(FilmState& state, ui::PullDownMenu& list, const std::string& heading);

// The settings a film carries become the program's.
void TakeOverSettings(const FilmSettings& settings);
// LoadFilm of the current film; the settings it carries become the program's.
std::optional<LoadedFilm> LoadCurrentFilm(FilmState& state);

}  // namespace film
