#include "shell/menus.h"

#include <array>
#include <string>
#include <vector>

#include "film/film_commands.h"
#include "film/film_player.h"
#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/console.h"
#include "picture/extra_lines.h"
#include "picture/picture.h"
#include "picture/picture_3d.h"
#include "picture/picture_title.h"
#include "platform/cp437.h"
#include "shell/program.h"
#include "shell/running.h"
#include "shell/shell_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace shell {

ui::PullDownMenu fileMenu, serviceMenu, rangeMenu, viewMenu, filmMenu, stepsMenu;
int16_t stepsMenuItem = 5;

namespace {

using lang::N_;
using lang::Tr;
using platform::Cp437;

constexpr int16_t kMenuTop = 19;
constexpr int16_t kFilmLengthTop = 37;
constexpr int16_t kListCorner = 100;
constexpr int32_t kEyeDistance = 1500;
constexpr int16_t kDipoleRadius = 5;
constexpr int16_t kFirstStepsEntry = 4, kLastStepsEntry = 10;
constexpr int16_t kInitialStepsEntry = 5;
// The vertical pointer step before the aspect of the mode is applied; the product is formed in
// the extended real, as at start-up.
constexpr real kInitialCursorStep = Settings{}.cursorStepY;

// The time steps of the entries " 10 Schritte pro Periode" to " 70 Schritte pro Periode".
const std::array<real, 7> kStepsTable{9.6e-8L,  4.8e-8L, 3.2e-8L,     2.4e-8L,
                                      1.92e-8L, 1.6e-8L, kPeriod / 70};

// The texts of the switching entries of the Anzeige menu: what choosing the entry will do. The
// magnetic curve is "H" throughout, as its label in the picture; every description fits the 79
// columns of the status line.
struct SwitchTexts {
  const char* title;
  const char* description;        // as BuildMenus sets it
  const char* paddedDescription;  // as the commands set it when they toggle the switch
};
const SwitchTexts k3D{N_(" 3D - Darstellung"),
                      N_("Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer )."),
                      N_("       Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer ).")};
const SwitchTexts k2D{N_(" 2D - Darstellung"),
                      N_("Eine  2D-Darstellung  wird berechnet  ( Zeitaufwand geringer )."),
                      N_("       Eine  2D-Darstellung  wird berechnet  ( Zeitaufwand geringer ).")};
const SwitchTexts kCurvesOn{
    N_("E(t,x,y=0), H(t,x,y=0)"),
    N_("Die  E(t,x,y=0) - Kurve  und die  H(t,x,y=0) - Kurve  werden ebenfalls gezeigt."),
    N_("Die  E(t,x,y=0) - Kurve  und die  H(t,x,y=0) - Kurve  werden ebenfalls gezeigt.")};
const SwitchTexts kCurvesOff{N_("kein E- u. H-Diagramm"),
                             N_("Es  werden  nur  die  E-Linien  gezeigt."),
                             N_("               Es  werden  nur  die  E-Linien  gezeigt.       ")};
const SwitchTexts kFlowOn{
    N_("Energieströme zeigen"),
    N_("Richtungen des Poynting-Vektors werden gezeigt (Farbänderung: halber Betrag)."),
    N_("Richtungen des Poynting-Vektors werden gezeigt (Farbänderung: halber Betrag).")};
const SwitchTexts kFlowOff{N_("keine Energieströme"),
                           N_("Die Richtungen des Poynting-Vektors werden nicht angezeigt."),
                           N_("Die Richtungen des Poynting-Vektors werden nicht angezeigt.")};
const SwitchTexts kHalfPlane{
    N_("Halbraum / -ebene"),
    N_("Gezeigt wird nur eine Halbebene / der Halbraum (Dipol am linken Bildrand)."),
    N_("Gezeigt wird nur eine Halbebene / der Halbraum (Dipol am linken Bildrand).")};
const SwitchTexts kWholePlane{
    N_("ganze Ebene / Raum"),
    N_("Gezeigt wird wieder die ganze Ebene / der ganze Raum (Dipol in der Bildmitte)."),
    N_("Gezeigt wird wieder die ganze Ebene / der ganze Raum (Dipol in der Bildmitte).")};

const char* const kMonoDescription =
    N_(" Schaltet auf Monochrom- bzw. Farb-Darstellung  ( z.B. für eine Hard-Copy ).");

// An entry in the language in force; its texts are German texts of the catalogue.
ui::MenuItem Item(const char* title, const char* description = "") {
  return {Cp437(Tr(title)), Cp437(Tr(description))};
}

uint16_t Left(int k) { return static_cast<uint16_t>(menuBar.left[static_cast<std::size_t>(k)]); }

void InitMenu(ui::PullDownMenu& menu, int x, int y, const std::vector<ui::MenuItem>& items) {
  const auto& c = ui::colours;
  ui::InitPullDown(menu, static_cast<uint16_t>(x), static_cast<uint16_t>(y), c.menuHighlightColour,
                   c.menuItemColour, c.textColour, c.menuFrameColour, c.menuFillColour, items);
}

// Overwrites one entry in place; count, width and position stay as they are.
void SetEntry(ui::PullDownMenu& menu, std::size_t i, const char* title, const char* description) {
  menu.titles[i] = ui::CutText(Cp437(Tr(title)), ui::kTitleCapacity);
  menu.descriptions[i] = ui::CutText(Cp437(Tr(description)), ui::kDescriptionCapacity);
}

void SetSwitchEntry(std::size_t i, const SwitchTexts& texts, bool padded) {
  SetEntry(viewMenu, i, texts.title, padded ? texts.paddedDescription : texts.description);
}

void BuildBar() {
  const auto& c = ui::colours;
  ui::InitMenuBar(
      menuBar, 0, 0, c.barHighlightColour, c.barTitleColour, c.textColour, c.menuFrameColour,
      c.barFillColour,
      {Item(N_("   Datei "), N_(" D a t e n v e r w a l t u n g ")),
       Item(N_("   Service "), N_(" Verschiedene  Einstellungen  vornehmen. ")),
       Item(N_("   Bildbereich "), N_(" Betrachtungsausschnitt  einstellen.")),
       Item(N_("   Anzeige  "),
            N_(" Festlegen, welche Darstellung des Dipolfeldes gezeigt werden soll. ")),
       Item(N_("    Film   "),
            N_("E r s t e l l e n,   Z e i g e n,   V e r w a l t e n   von   F i l m e n")),
       Item(N_("  Rechnung  "), N_("Mit   \" + \"  - T A S T E    einen   Zeitschritt   weiter.")),
       Item(" ")});
}

void BuildFileMenu() {
  InitMenu(fileMenu, Left(1) + 2, kMenuTop,
           {Item(N_("      N E U   "), N_("Die  Anfangseinstellungen  werden  wieder  gesetzt.")),
            Item("---------------------- "),
            Item(N_("     S T O P  "), N_(" B E E N D E T   D A S   P R O G R A M M "))});
}

void BuildFilmLengthMenu() {
  const char* const description = N_("Zahl   der   Bilder   pro   Periode.");
  std::vector<ui::MenuItem> items{Item(N_("10 Bilder pro Periode"), description)};
  for (int n = 20; n <= 90; n += 10) {
    items.push_back(Item(("  " + std::to_string(n) + "    \" ").c_str(), description));
  }
  items.push_back(Item(N_(" 100  Bilder   "), description));
  InitMenu(filmLengthMenu, Left(5) - 10, kFilmLengthTop, items);
  filmLengthMenu.result = 0;
}

void BuildRangeMenu() {
  InitMenu(
      rangeMenu, Left(3) - 10, kMenuTop,
      {Item(N_(" 1  Wellenlänge  "), N_("   ca.  1  Wellenlänge  füllt  den  Bildausschnitt.")),
       Item(N_(" 2  Wellenlängen"), N_("   ca.  2  Wellenlängen  füllen  den  Bildausschnitt.")),
       Item(N_(" 3  Wellenlängen"), N_("   ca.  3  Wellenlängen  füllen  den  Bildausschnitt.")),
       Item(N_(" 6  Wellenlängen"), N_("   ca.  6  Wellenlängen  füllen  den  Bildausschnitt."))});
}

void BuildStepsMenu() {
  std::vector<ui::MenuItem> items{
      Item(N_("    + Zeitschritt "),
           N_(" Die Berechnung führt einen Zeitschritt weiter (z.B. 1/20 der Periodendauer).")),
      Item(N_("    - Zeitschritt "),
           N_(" Die Berechnung ermöglicht die Rückdatierung um einen Zeitschritt. ")),
      Item("------------------------", " ")};
  for (int n = 10; n <= 70; n += 10) {
    const std::string number = std::to_string(n);
    items.push_back(
        {Cp437(lang::Fill(Tr(" {} Schritte pro Periode"), {number})),
         Cp437(lang::Fill(Tr("    Pro  Periode  werden  {}  Momentaufnahmen  gezeigt. "),
                          {number}))});
  }
  InitMenu(stepsMenu, Left(6) - 50, kMenuTop, items);
}

void BuildViewMenu() {
  InitMenu(viewMenu, Left(4) - 10, kMenuTop,
           {Item(k3D.title, k3D.description), Item("----------------------"),
            Item(kCurvesOn.title, kCurvesOn.description), Item("----------------------"),
            Item(kFlowOn.title, kFlowOn.description), Item("----------------------"),
            Item(kHalfPlane.title, kHalfPlane.description)});
}

void BuildFilmMenu() {
  InitMenu(
      filmMenu, Left(5) - 10, kMenuTop,
      {Item(N_(" Film aufnehmen "),
            N_("Aufnahme  eines  Films  zu  den  angegebenen  Randbedingungen.")),
       Item("---------------"),
       Item(N_(" Film  zeigen  "),
            N_("Ein  aufgenommener  Film  kann  ausgewählt  und  gezeigt  werden.")),
       Item("---------------"),
       Item(N_(" Film  löschen "), N_("Die  Dateien  zu  einem  Film  werden  gelöscht.")),
       Item("---------------"),
       Item(N_(" Lauf / Halt   "),
            N_("Die  Feldlinien  laufen  von  selbst  weiter  -  Halt  mit  der  Leertaste."))});
}

void BuildFilmListMenu() {
  std::vector<ui::MenuItem> items{Item(N_("^^^  LADEN  ^^^  "))};
  for (int i = 2; i <= 9; ++i) {
    items.push_back(
        Item("              ",
             N_("             Auswählen   -   Laden mit Return oder linker Maustaste    ")));
  }
  items.push_back(Item("vvv         vvv  "));
  InitMenu(filmListMenu, kListCorner, kListCorner, items);
}

// The world ranges of the drawing area for the present view range: the 2-D window, and the
// box of the 3-D view (both horizontal axes alike). The half plane starts at the dipole and
// spans as many metres as the whole plane, so both have the same scale.
struct DrawingRanges {
  real xMin, xMax, yMin, yMax, boxLow, boxHigh, zMin, zMax;
};

DrawingRanges CurrentRanges() {
  const real aspect = screen.aspectRatio;
  const real xMin = settings.mirrorLines ? -state::View().xHalfRange + 1 : 0;
  return {xMin,
          xMin + 2 * state::View().xHalfRange - 1,
          (19 - state::View().yHalfRange) / aspect,
          (state::View().yHalfRange - 18) / aspect,
          -state::View().xHalfRange / state::view3dXLowDiv,
          state::View().xHalfRange * state::view3dXHighMul,
          -state::View().yHalfRange * state::view3dZLowMul / aspect,
          state::View().yHalfRange * state::view3dZHighMul / aspect};
}

// --- Commands -----------------------------------------------------------------------------

// The whole screen anew after a change of the colour set or the language, the pointer back on
// the Service title.
void RedrawFromService() {
  ApplyColourSet();
  RedrawAll();
  // The redraw has taken the highlight off the Service title; it is put back so that closing
  // the menu takes it off again, instead of leaving the title inverted.
  ui::HighlightTitle(menuBar, 2);
  ui::SetMousePos(static_cast<uint16_t>(Left(2) + 15), 3);
}

void ToggleColourSet() {
  settings.monoDisplay = !settings.monoDisplay;
  RedrawFromService();
}

// The texts in the next language: the working screen is drawn again at once in it.
void SwitchLanguage() {
  lang::SetLanguage(lang::NextLanguage());
  ui::SetHelpStatusText();
  RedrawFromService();
}

// The Service entry that switches the language names the language it leads to, in that
// language ("English" while German is shown, "Deutsch" while English is).
ui::MenuItem LanguageItem(const char* indent) {
  const std::string_view next = lang::LanguageName(lang::NextLanguage());
  return {Cp437(indent + std::string(next)),
          Cp437(lang::Fill(Tr(" Wechselt die Sprache aller Texte:  {} ."), {next}))};
}

// The number of the language entry in the Service menu's 2-D and 3-D variants.
constexpr int16_t kLanguageEntry2D = 9, kLanguageEntry3D = 3;

void ToggleGrid() {
  if (settings.gridVisible) {
    settings.gridVisible = false;
    field::HideGrid();
  } else {
    settings.gridVisible = true;
    field::ShowGrid();
  }
  field::RedrawStep();
}

void SwitchFlowOff() {
  settings.HideEnergyFlow();
  SetSwitchEntry(5, kFlowOn, true);
}

void Switch3DOff() {
  settings.show3D = false;
  field::ShowGrid();
  SetSwitchEntry(1, k3D, true);
  BuildServiceMenu2D();
}

void Toggle3D() {
  if (settings.show3D) {
    Switch3DOff();
  } else {
    if (!settings.mirrorLines) SetHalfPlane(false);
    settings.Show3D();
    ui::SelectArea(1);
    platform::ClearViewPort();
    SetSwitchEntry(1, k2D, true);
    SetSwitchEntry(5, kFlowOn, true);
    BuildServiceMenu3D();
    field::DrawFrame3D();
  }
  field::RedrawStep();
}

void ToggleCurves() {
  settings.showCurves = !settings.showCurves;
  SetSwitchEntry(3, settings.showCurves ? kCurvesOff : kCurvesOn, true);
  field::RedrawStep();
}

void ToggleEnergyFlow() {
  if (settings.showEnergyFlow) {
    SwitchFlowOff();
  } else {
    settings.ShowEnergyFlow();
    SetSwitchEntry(5, kFlowOff, true);
    SetSwitchEntry(1, k3D, true);
    BuildServiceMenu2D();
  }
  field::RedrawStep();
}

// From the 3-D picture the entry leads to the half plane.
void ToggleHalfPlane() {
  if (settings.show3D) Switch3DOff();
  SetHalfPlane(settings.mirrorLines);
  field::RedrawStep();
}

void ChooseViewRange(int16_t n) {
  SelectViewRange(n);
  RangeDrawingWindows();
  field::RedrawStep();
}

// A menu that could not be shown for lack of memory leaves its result as it was; the answer of
// an earlier opening must not run its command again.
void OpenFresh(ui::PullDownMenu& menu, bool keepMark) {
  menu.result = 0;
  if (keepMark) {
    ui::OpenPullDownKeepMark(menu);
  } else {
    ui::OpenPullDown(menu);
  }
}

void RunFileMenu() {
  ui::ShowStatus(ui::helpStatusText);
  OpenFresh(fileMenu, false);
  ui::HideMouse();
  switch (fileMenu.result) {
    case 0: ui::ShowStatus(ui::helpStatusText); break;
    case 1:
      ui::ShowStatus(ui::helpStatusText);
      ResetToInitialSettings();
      break;
    case 3: StopProgram();
    default: break;
  }
  ui::ShowMouse();
  loop.uiState = LoopState::idle;
  ui::WaitButtonsUp();
}

void RunServiceCommand(int16_t entry) {
  if (entry == (settings.show3D ? kLanguageEntry3D : kLanguageEntry2D)) {
    SwitchLanguage();
    return;
  }
  switch (entry) {
    case 1: ToggleColourSet(); break;
    case 5: field::DeleteLastLine(); break;
    case 7: ToggleGrid(); break;
    default: break;  // 3: the user now clicks the start point of the extra line
  }
}

void RunViewCommand(int16_t entry) {
  switch (entry) {
    case 1: Toggle3D(); break;
    case 3: ToggleCurves(); break;
    case 5: ToggleEnergyFlow(); break;
    case 7: ToggleHalfPlane(); break;
    default: break;
  }
}

void RunFilmCommand(int16_t entry) {
  switch (entry) {
    case 1: film::RecordFilm(film::filmState, film::player); break;
    case 3: film::ShowFilm(film::filmState, film::player); break;
    case 5: film::DeleteFilm(film::filmState); break;
    // The menu has stopped a running picture when it opened; then the entry leaves it still.
    case 7:
      if (!runningPicture.stoppedForMenu) StartRunning();
      break;
    default: break;
  }
}

void RunStepsCommand(int16_t entry) {
  if (entry == 1 || entry == 2) {
    if (entry == 1) {
      field::NextStep();
    } else {
      field::PreviousStep();
    }
    ui::SetMousePos(static_cast<uint16_t>(Left(6) + 30), 10);
  } else if (entry >= kFirstStepsEntry && entry <= kLastStepsEntry) {
    settings.timeStep = TimeStepOfEntry(entry);
    stepsMenuItem = entry;
    field::ShowInstant();
  }
}

// Titles 2 to 6: the title is highlighted while its menu is open and its command runs.
void RunPullDownTitle(int16_t title) {
  ui::HighlightTitle(menuBar, title);
  switch (title) {
    case 2:
      OpenFresh(serviceMenu, false);
      ui::HideMouse();
      RunServiceCommand(serviceMenu.result);
      break;
    case 3:
      rangeMenu.marks[1] = static_cast<uint8_t>(settings.rangeCode);
      OpenFresh(rangeMenu, true);
      ui::HideMouse();
      if (rangeMenu.result >= 1 && rangeMenu.result <= 4 &&
          rangeMenu.result != settings.rangeCode) {
        ChooseViewRange(rangeMenu.result);
      }
      break;
    case 4:
      OpenFresh(viewMenu, false);
      ui::HideMouse();
      RunViewCommand(viewMenu.result);
      break;
    case 5:
      // The film commands hide the pointer themselves where they draw.
      OpenFresh(filmMenu, false);
      RunFilmCommand(filmMenu.result);
      break;
    case 6:
      stepsMenu.marks[1] = static_cast<uint8_t>(stepsMenuItem);
      OpenFresh(stepsMenu, true);
      ui::HideMouse();
      RunStepsCommand(stepsMenu.result);
      break;
    default: break;
  }
  ui::ShowMouse();
  loop.uiState = LoopState::idle;
  ui::ClearInput();
  ui::HighlightTitle(menuBar, title);
}

}  // namespace

void SetHalfPlane(bool half) {
  settings.mirrorLines = !half;
  SetSwitchEntry(7, half ? kWholePlane : kHalfPlane, true);
  SelectViewRange(settings.rangeCode);
  RangeDrawingWindows();
}

int16_t StepsEntryFor(real step) {
  for (int16_t e = kFirstStepsEntry; e <= kLastStepsEntry; ++e) {
    if (TimeStepOfEntry(e) == step) return e;
  }
  return 0;
}

real TimeStepOfEntry(int16_t entry) {
  if (entry < kFirstStepsEntry || entry > kLastStepsEntry) return 0;
  return kStepsTable[static_cast<std::size_t>(entry - kFirstStepsEntry)];
}

void BuildServiceMenu2D() {
  InitMenu(
      serviceMenu, Left(2) - 15, kMenuTop,
      {Item(N_("      Mono / Color "), kMonoDescription), Item("-------------------------", " "),
       Item(N_("   zusätzliche E-Linie  "), N_("Eine  weitere  E-Linie  kann  erstellt  werden.")),
       Item("-------------------------", " "),
       Item(N_("  letzte E-Linie löschen"),
            N_("Die zuletzt erstellte E-Linie wird wieder gelöscht.")),
       Item("-------------------------"),
       Item(N_("Orientierungspunkte an/aus"), N_("Ein Punktenetz zur Orientierung wird gezeigt.")),
       Item("-------------------------"), LanguageItem("      ")});
}

void BuildServiceMenu3D() {
  InitMenu(serviceMenu, Left(2) - 15, kMenuTop,
           {Item(N_("    Mono / Color "), kMonoDescription), Item("-----------------"),
            LanguageItem("    ")});
}

void BuildMenus() {
  BuildBar();
  BuildFileMenu();
  BuildFilmLengthMenu();
  BuildRangeMenu();
  BuildStepsMenu();
  if (const int16_t entry = StepsEntryFor(settings.timeStep); entry != 0) stepsMenuItem = entry;
  BuildViewMenu();
  BuildFilmMenu();
  BuildFilmListMenu();
  if (settings.show3D) {
    SetSwitchEntry(1, k2D, false);
    BuildServiceMenu3D();
  } else {
    SetSwitchEntry(1, k3D, false);
    BuildServiceMenu2D();
  }
  SetSwitchEntry(3, settings.showCurves ? kCurvesOff : kCurvesOn, false);
  SetSwitchEntry(5, settings.showEnergyFlow ? kFlowOff : kFlowOn, false);
  SetSwitchEntry(7, settings.mirrorLines ? kHalfPlane : kWholePlane, false);
}

void RunMenu(int16_t title) {
  if (title == 1) {
    RunFileMenu();
  } else if (title >= 2 && title <= 6) {
    RunPullDownTitle(title);
  }
  // A recording or another step length leaves the instant other than the last picture showed it.
  field::ShowInstant();
}

void InitDrawingWindows() {
  const ui::ScreenArea& a = ui::screenAreas[1];
  const DrawingRanges r = CurrentRanges();
  views.plotWindow.Init(a.x1, a.y1, a.x2, a.y2, r.xMin, r.xMax, r.yMin, r.yMax);
  views.view3d.Init(a.x1, a.y1, a.x2, a.y2, kEyeDistance, r.boxLow, r.boxHigh, r.boxLow, r.boxHigh,
                    r.zMin, r.zMax);
}

void RangeDrawingWindows() {
  const DrawingRanges r = CurrentRanges();
  views.plotWindow.SetRange(r.xMin, r.xMax, r.yMin, r.yMax);
  views.view3d.SetRange(r.boxLow, r.boxHigh, r.boxLow, r.boxHigh, r.zMin, r.zMax);
}

void ResetToInitialSettings() {
  ui::HideMouse();
  ui::SelectArea(1);
  platform::ClearViewPort();
  field::ReleaseAllLines();
  // The settings of the start; the colour set, the horizontal pointer step and the view of the
  // last film stay, and the grid comes back once the picture is drawn.
  const Settings kept = settings;
  settings.Reset();
  settings.monoDisplay = kept.monoDisplay;
  settings.gridVisible = kept.gridVisible;
  settings.cursorStepX = kept.cursorStepX;
  settings.viewElevation = kept.viewElevation;
  settings.viewAzimuth = kept.viewAzimuth;
  settings.cursorStepY =
      static_cast<int16_t>(platform::Round(kInitialCursorStep * screen.aspectRatio));
  SetSwitchEntry(1, k3D, true);
  SetSwitchEntry(3, kCurvesOn, true);
  SetSwitchEntry(5, kFlowOn, true);
  SetSwitchEntry(7, kHalfPlane, true);
  BuildServiceMenu2D();
  stepsMenuItem = kInitialStepsEntry;
  InitDrawingWindows();
  ui::SelectArea(1);
  field::DrawDipole(views.plotWindow.ToScreenX(0), views.plotWindow.ToScreenY(0), kDipoleRadius);
  field::DrawPicture();
  settings.gridVisible = true;
  field::ShowGrid();
  ui::ShowMouse();
}

void ApplyColourSet() {
  film::player.SetUpPanel(settings.monoDisplay);
  ui::SetColourScheme();
}

void RedrawScreenFrame() {
  ui::HideMouse();
  platform::SetViewPort(0, 0, screen.screenMaxX, screen.screenMaxY, true);
  platform::ClearViewPort();
  ui::ShowStatus(ui::helpStatusText);
  BuildMenus();
  ui::DrawScreenFrames();
  ui::DrawMenuBar(menuBar);
  if (settings.show3D) field::DrawFrame3D();
}

void RedrawAll() {
  RedrawScreenFrame();
  field::RedrawStep();
  loop.uiState = LoopState::idle;
  ui::ShowMouse();
}

void ResetMenusForTests() {
  menuBar = {};
  fileMenu = serviceMenu = rangeMenu = viewMenu = filmMenu = filmLengthMenu = stepsMenu =
      filmListMenu = {};
  stepsMenuItem = kInitialStepsEntry;
  savedTimeStep = 0;
  frameIndex = 0;
}

}  // namespace shell
