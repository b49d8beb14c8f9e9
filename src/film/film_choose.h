#pragma once
// Choosing a film from the list of film files, and loading the chosen one.
#include <string>

namespace film {

// The two headings of the list's upper scroll row (code page 437).
std::string LoadHeading();    // "^^^  LADEN  ^^^  "
std::string DeleteHeading();  // "^^  LÖSCHEN  ^^  "

// Shows the film list under heading; true when a film was chosen, its name without extension
// then in filmName.
bool ChooseFilm(const std::string& heading);

// LoadFilm of filmName into filmFrameCount and the settings a film carries.
bool LoadCurrentFilm();

}  // namespace film
