#include "film/film_choose.h"

#include <algorithm>

#include "film/film_commands.h"
#include "film/film_file.h"
#include "film/film_menus.h"
#include "film/film_player.h"
#include "film/film_record.h"
#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/display.h"
#include "picture/picture_3d.h"
#include "platform/cp437.h"
#include "state/sim_state.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace film {

std::string LoadHeading() { return platform::Cp437(lang::Tr("^^^  LADEN  ^^^  ")); }
std::string DeleteHeading() { return platform::Cp437(lang::Tr("^^  LÖSCHEN  ^^  ")); }

bool IsFilmFileName(std::string_view entry) {
  // Every entry NAME.flm the files can open is a film to the list, whatever characters its name
  // has and however long it is: the DOS version's own could be named so too.
  return entry.size() >= 5 && EndsWithFlm(entry) && entry.find('\\') == std::string_view::npos &&
         entry.find("..") == std::string_view::npos;
}

bool ChooseFilm(FilmState& state, ui::PullDownMenu& list, const std::string& heading) {
  if (heading != LoadHeading()) list.titles[1] = ui::CutText(heading, ui::kTitleCapacity);
  const std::string pattern = "*.flm";
  std::string chosen = pattern;
  // Every film entry is listed, a long name cut in its row, and the command acts on exactly the
  // entry of the chosen row.
  ui::FileList(chosen, 255, list, "", IsFilmFileName);
  list.titles[1] = LoadHeading();
  if (chosen.empty() || chosen == pattern) return false;
  SetCurrentFilm(state, chosen);
  return true;
}

void TakeOverSettings(const FilmSettings& settings) {
  state::filmWords.filmSpareWord = settings.spareWord;
  state::filmWords.filmViewKind = settings.viewKind;
  state::settings.monoDisplay = settings.mono;
  state::settings.viewElevation = settings.elevation;
  state::settings.viewAzimuth = settings.azimuth;
}

std::optional<LoadedFilm> LoadCurrentFilm(FilmState& state) {
  std::optional<LoadedFilm> loaded = LoadFilm(state);
  if (loaded) TakeOverSettings(loaded->settings);
  return loaded;
}

void ShowFilm(FilmState& state, Player& player, FilmMenus& menus) {
  if (!ChooseFilm(state, menus.list, LoadHeading())) return;
  // The film brings its own palette; the screen given back has the program's again.
  platform::PaletteRegisters palette{};
  platform::GetAllPalette(palette);
  // The screen is parked without the highlight of the Film title, and the highlight is put
  // back with it, so that the menu bar removes it as after every other command.
  ui::HighlightTitle(ui::menuBar, kFilmBarTitle);
  ui::HideMouse();
  // The screen under the player is kept in memory, not in a file beside the films: two
  // programs in one folder, and a folder that cannot be written, show their films alike.
  SavedScreen screen;
  screen.Save();
  const FilmOnScreenSpan shown;
  platform::ClearDevice();
  if (std::optional<LoadedFilm> loaded = LoadCurrentFilm(state)) {
    if (loaded->frameCount > 0) {
      ui::SelectArea(4);
      ui::DrawScreenFrames();
      if (state::filmWords.filmViewKind == viewKind3D) field::DrawFrame3D();
      player.Play(state, loaded->file, static_cast<uint16_t>(loaded->frameCount));
    } else {
      FilmMessage(state, 100, DamagedFilmText());
    }
  }
  screen.Restore();
  platform::SetAllPalette(palette);
  ui::HighlightTitle(ui::menuBar, kFilmBarTitle);
  state::filmWords.filmViewKind = state::settings.show3D ? viewKind3D : viewKind2D;
}

void DeleteFilm(FilmState& state, FilmMenus& menus) {
  ui::HideMouse();
  if (ChooseFilm(state, menus.list, DeleteHeading())) {
    platform::PaletteRegisters palette{};
    platform::GetAllPalette(palette);
    uint16_t n = 0;
    {
      // Only films older than version 6 have frame files of their own; a file of such a name
      // beside a newer film belongs to something else and stays. The film is closed before
      // its files are erased.
      const std::optional<LoadedFilm> loaded = LoadCurrentFilm(state);
      if (loaded && loaded->file.Header().version < 6) n = loaded->file.Header().storedFrameCount;
    }
    platform::SetAllPalette(palette);
    if (n > 0) {
      DeleteFrameFiles(state.filmName, n);
      menus.frameIndex = static_cast<int16_t>(n);
    }
    DeleteFileIfPresent(state.FileName(), platform::NameMatch::Exact);
  }
  ui::SetMousePos(static_cast<uint16_t>(ui::menuBar.left[kFilmBarTitle] + 10), 10);
}

}  // namespace film
