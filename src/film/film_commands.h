#pragma once
// The three commands of the Film menu, called by the shell's menu dispatch.
namespace film {

// " Film aufnehmen ": asks for a name and a length and records one period into a new film.
void RecordFilm();
// " Film  zeigen  ": lets the user choose a film and plays it; the screen comes back afterwards.
void ShowFilm();
// " Film  löschen ": lets the user choose a film and erases its files.
void DeleteFilm();

}  // namespace film
