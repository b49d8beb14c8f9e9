#include "film/film_choose.h"

#include <algorithm>

#include "field/picture_3d.h"
#include "film/film_commands.h"
#include "film/film_file.h"
#include "film/film_menus.h"
#include "film/film_player.h"
#include "film/film_record.h"
#include "platform/cp437.h"
#include "machine/display.h"
#include "graphics/graph.h"
#include "state/sim_state.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace film {

std::string LoadHeading() { return platform::Cp437("^^^  LADEN  ^^^  "); }
std::string DeleteHeading() { return platform::Cp437("^^  LÖSCHEN  ^^  "); }

bool IsFilmFileName(std::string_view entry) {
  if (entry.size() < 5 || entry.size() > 12) return false;
  const std::string_view stem = entry.substr(0, entry.size() - 4);
  const ui::CharSet allowed = FilmNameCharacters();
  return std::all_of(stem.begin(), stem.end(),
                     [&](char c) { return allowed.test(static_cast<unsigned char>(c)); }) &&
         EndsWithFlm(entry);
}

bool ChooseFilm(const std::string& heading) {
  ui::PullDownMenu& list = film::filmListMenu;
  if (heading != LoadHeading()) list.titles[1] = ui::CutText(heading, ui::kTitleCapacity);
  const std::string pattern = filmDirPrefix + "*.flm";
  std::string chosen = pattern;
  // Only entries that are film names are listed, so that every row names exactly one film
  // and the command acts on exactly that entry.
  ui::FileList(chosen, 255, list, filmDirPrefix, IsFilmFileName);
  list.titles[1] = LoadHeading();
  if (chosen.empty() || chosen == pattern) return false;
  SetCurrentFilm(chosen);
  return true;
}

bool LoadCurrentFilm() {
  state::SimState& sim = state::sim;
  return LoadFilm(filmName, filmFrameCount, sim.filmSpareWord, sim.filmViewKind,
                  sim.monoDisplay, sim.viewElevation, sim.viewAzimuth);
}

void ShowFilm() {
  if (!ChooseFilm(LoadHeading())) return;
  // The film brings its own palette; the screen given back has the program's again.
  platform::PaletteRegisters palette{};
  platform::GetAllPalette(palette);
  // The screen is parked without the highlight of the Film title, and the highlight is put
  // back with it, so that the menu bar removes it as after every other command.
  ui::HighlightTitle(ui::menuBar, 5);
  ui::HideMouse();
  // Without the screen parked in the scratch file the film is not shown: the screen could
  // not be put back afterwards.
  if (SaveScreen(scratchFileName)) {
    const FilmOnScreenSpan shown;
    platform::ClearDevice();
    if (LoadCurrentFilm()) {
      if (filmFrameCount > 0) {
        ui::SelectArea(4);
        ui::DrawScreenFrames();
        if (state::sim.filmViewKind == 1) field::DrawFrame3D();
        PlayFilm(filmName, static_cast<uint16_t>(filmFrameCount));
      } else {
        FilmMessage(100, DamagedFilmText());
      }
    }
    RestoreScreen(scratchFileName);
  }
  platform::SetAllPalette(palette);
  ui::HighlightTitle(ui::menuBar, 5);
  state::sim.filmViewKind = state::sim.show3D ? 1 : 2;
}

void DeleteFilm() {
  ui::HideMouse();
  if (ChooseFilm(DeleteHeading())) {
    platform::PaletteRegisters palette{};
    platform::GetAllPalette(palette);
    // Only films older than version 6 have frame files of their own; a file of such a name
    // beside a newer film belongs to something else and stays.
    const uint16_t n = LoadCurrentFilm() && filmVersion < 6 ? storedFrameCount : 0;
    platform::SetAllPalette(palette);
    if (n > 0) {
      DeleteFrameFiles(filmName, n);
      film::frameIndex = static_cast<int16_t>(n);
    }
    DeleteFileIfPresent(filmName + filmExtension, platform::NameMatch::Exact);
  }
  ui::SetMousePos(static_cast<uint16_t>(ui::menuBar.left[5] + 10), 10);
}

}  // namespace film
