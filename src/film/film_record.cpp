#include "film/film_record.h"

#include "film/film_commands.h"
#include "film/film_file.h"
#include "film/film_menus.h"
#include "film/film_player.h"
#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/files.h"
#include "picture/picture.h"
#include "platform/cp437.h"
#include "state/sim_state.h"
#include "ui/input_dialog.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace film {

std::string RecordStatusText() {
  return platform::Cp437(
      lang::Tr("Bilder werden berechnet und aufgenommen - STOP  mit ESC / re Maustaste halten"));
}

ui::CharSet FilmNameCharacters() {
  // The backslash separates folders and cannot be part of a file name.
  ui::CharSet allowed = ui::MakeCharSet({{'0', '9'}, {'A', 'Z'}, {91, 96}, {'a', 'z'}});
  allowed.reset('\\');
  return allowed;
}

void AskFilmName(FilmState& state) {
  const int16_t maxColour = platform::GetMaxColor();
  const uint16_t background = maxColour == 1 ? 0 : static_cast<uint16_t>(maxColour);
  state.filmOk = true;
  state.framesWritten = 0;
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), false);
  std::string answer;
  ui::InputDialog(answer, 100, 120, 1, background,
                  platform::Cp437(lang::Tr("Bitte Dateinamen angeben")), 8, FilmNameCharacters(),
                  "Test");
  if (answer == ui::EscString()) {
    state.filmOk = false;
    return;
  }
  state.filmName = answer;
  state.filmExtension = ".flm";
  platform::SearchRec rec;
  if (platform::FindFirst(state.FileName(), rec) == platform::dosOk) {
    FilmMessage(state, 90, FileExistsText());
    state.filmOk = false;
  }
}

namespace {

// The progress of a recording in the window's title ("Aufnahme 12 / 100"); a headless run has
// no title and shows nothing.
void ShowRecordingProgress(const FilmState& state, int16_t total) {
  platform::CurrentBackend().SetTitleMessage(lang::Fill(
      lang::Tr("Aufnahme {} / {}"), {std::to_string(state.framesWritten), std::to_string(total)}));
}

// The stop keys of a recording: ESC, or the right button alone. The input is emptied before
// every traced line, so a key or a click made while a picture is drawn is gone by the time the
// recording looks; the latches of the keyboard and the mouse driver keep them.
bool StopAsked(Player& player) {
  bool stop = false;
  if (platform::KeyPressed()) {
    player.lastKey = platform::ReadKey();
    stop = player.lastKey == platform::key::Esc;
    ui::ClearInput();
  }
  const bool rightHeld = ui::ButtonState() == 2;
  const bool escLatched = platform::TakeEscLatch();
  const bool rightPressed = ui::ButtonPresses(1) > 0;
  return stop || rightHeld || escLatched || rightPressed;
}

// What the latches hold from before the recording is no stop.
void ForgetStopKeys() {
  platform::TakeEscLatch();
  ui::ButtonPresses(1);
}

}  // namespace

void RecordFrames(FilmState& state, Player& player, FilmMenus& menus, int16_t k) {
  if (k <= 0)
    state.filmOk = false;
  else
    state::settings.timeStep = state::kPeriod / k / 10;
  ui::HideMouse();
  if (!state.filmOk) return;
  Recording recording;
  if (recording.Create(state, {state::filmWords.filmSpareWord, state::filmWords.filmViewKind,
                               state::settings.monoDisplay, state::settings.viewElevation,
                               state::settings.viewAzimuth})) {
    ForgetStopKeys();
    menus.frameIndex = 1;
    state.filmOk = recording.CaptureFrame();
    ShowRecordingProgress(state, static_cast<int16_t>(10 * k));
  } else {
    state.filmOk = false;
  }
  // The key that answered a message is not taken as a command afterwards.
  if (!state.filmOk) ui::ClearInput();
  while (state.filmOk && menus.frameIndex < 10 * k) {
    ++menus.frameIndex;
    field::NextStep();
    // A frame that could not be written ends the recording; the frames before it stay.
    if (!recording.CaptureFrame()) state.filmOk = false;
    ShowRecordingProgress(state, static_cast<int16_t>(10 * k));
    if (StopAsked(player)) {
      state.filmOk = false;
      ui::SignalTone();
      ui::ClearInput();
    }
  }
  if (recording.IsOpen()) {
    recording.Finish();
    platform::CurrentBackend().SetTitleMessage("");
  }
}

void RecordFilm(FilmState& state, Player& player, FilmMenus& menus) {
  menus.savedTimeStep = state::settings.timeStep;
  menus.frameIndex = 0;
  AskFilmName(state);
  if (state.filmOk) {
    state::filmWords.filmViewKind = state::settings.show3D ? viewKind3D : viewKind2D;
    ui::PullDownMenu& lengths = menus.length;
    lengths.result = 0;
    ui::ShowCaption(platform::Cp437(lang::Tr(" Filmlänge ")), lengths);
    ui::OpenPullDown(lengths);
    ui::HideCaption(lengths);
    ui::ShowStatus(RecordStatusText());
    const FilmOnScreenSpan recording;
    RecordFrames(state, player, menus, TensOfFramesChosen(lengths));
    ui::ShowStatus(ui::terminal.helpStatusText);
  }
  state::settings.timeStep = menus.savedTimeStep;
}

}  // namespace film
