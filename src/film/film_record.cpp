#include "film/film_record.h"

#include "field/picture.h"
#include "film/film_commands.h"
#include "film/film_file.h"
#include "film/film_menus.h"
#include "film/film_player.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "platform/cp437.h"
#include "machine/files.h"
#include "graphics/graph.h"
#include "state/sim_state.h"
#include "ui/input_dialog.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace film {

std::string RecordStatusText() {
  return platform::Cp437(
      "Bilder werden berechnet und aufgenommen - STOP  mit ESC / re Maustaste halten");
}

ui::CharSet FilmNameCharacters() {
  // The backslash separates folders and cannot be part of a file name.
  ui::CharSet allowed = ui::MakeCharSet({{'0', '9'}, {'A', 'Z'}, {91, 96}, {'a', 'z'}});
  allowed.reset('\\');
  return allowed;
}

void AskFilmName() {
  const int16_t maxColour = platform::GetMaxColor();
  const uint16_t background = maxColour == 1 ? 0 : static_cast<uint16_t>(maxColour);
  filmOk = true;
  framesWritten = 0;
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), false);
  std::string answer;
  ui::InputDialog(answer, 100, 120, 1, background, platform::Cp437("Bitte Dateinamen angeben"), 8,
                  FilmNameCharacters(), "Test");
  if (answer == ui::EscString()) {
    filmOk = false;
    return;
  }
  filmName = filmDirPrefix + answer;
  filmExtension = ".flm";
  platform::SearchRec rec;
  if (platform::FindFirst(filmName + ".flm", rec) == platform::dosOk) {
    FilmMessage(90, FileExistsText());
    filmOk = false;
  }
}

namespace {

// The progress of a recording in the window's title ("Aufnahme 12 / 100"); a headless run has
// no title and shows nothing.
void ShowRecordingProgress(int16_t total) {
  platform::CurrentBackend().SetTitleMessage("Aufnahme " + std::to_string(framesWritten) + " / " +
                                             std::to_string(total));
}

}  // namespace

void RecordFrames(int16_t k) {
  state::SimState& sim = state::sim;
  if (k <= 0)
    filmOk = false;
  else
    sim.timeStep = state::kPeriod / k / 10;
  ui::HideMouse();
  bool created = false;
  if (filmOk) {
    created = CreateFilm(sim.filmSpareWord, sim.filmViewKind, sim.monoDisplay, sim.viewElevation,
                         sim.viewAzimuth, recordPlanes, recordOffset, recordBytes);
    if (created) {
      film::frameIndex = 1;
      filmOk = CaptureFrame();
      ShowRecordingProgress(static_cast<int16_t>(10 * k));
    } else {
      filmOk = false;
    }
    // The key that answered a message is not taken as a command afterwards.
    if (!filmOk) ui::ClearInput();
  }
  while (filmOk && film::frameIndex < 10 * k) {
    ++film::frameIndex;
    field::NextStep();
    // A frame that could not be written ends the recording; the frames before it stay.
    if (!CaptureFrame()) filmOk = false;
    ShowRecordingProgress(static_cast<int16_t>(10 * k));
    if (platform::KeyPressed()) {
      lastKey = platform::ReadKey();
      if (lastKey == platform::key::Esc) {
        filmOk = false;
        ui::SignalTone();
      }
      ui::ClearInput();
    }
    if (ui::ButtonState() == 2) {
      filmOk = false;
      ui::SignalTone();
      ui::ClearInput();
    }
  }
  // The count written is that of the frames really in the file. A film that got no frame
  // (a full disk right after its header) is removed, so that it does not block its name.
  if (created) {
    if (framesWritten > 0)
      WriteFrameCount(static_cast<uint16_t>(framesWritten));
    else
      platform::FileErase(filmName + filmExtension, platform::NameMatch::Exact);
    platform::CurrentBackend().SetTitleMessage("");
  }
}

void RecordFilm() {
  state::SimState& sim = state::sim;
  film::savedTimeStep = sim.timeStep;
  film::frameIndex = 0;
  AskFilmName();
  if (filmOk) {
    sim.filmViewKind = sim.show3D ? 1 : 2;
    ui::PullDownMenu& lengths = film::filmLengthMenu;
    lengths.result = 0;
    ui::ShowCaption(platform::Cp437(" Filmlänge "), lengths);
    ui::OpenPullDown(lengths);
    ui::HideCaption(lengths);
    ui::ShowStatus(RecordStatusText());
    const FilmOnScreenSpan recording;
    RecordFrames(lengths.result);
    ui::ShowStatus(ui::helpStatusText);
  }
  sim.timeStep = film::savedTimeStep;
}

}  // namespace film
