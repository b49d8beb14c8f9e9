#include "shell/menus.h"

#include <span>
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
#include "shell/session.h"
#include "shell/shell_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace shell {

namespace {

using lang::N_;
using lang::Tr;
using platform::Cp437;

constexpr int16_t kMenuTop = 19;
constexpr int16_t kFilmLengthTop = 37;
constexpr int16_t kListCorner = 100;
constexpr int32_t kEyeDistance = 1500;
constexpr int16_t kDipoleRadius = 5;
// The vertical pointer step before the aspect of the mode is applied; the product is formed in
// the extended real, as at start-up.
constexpr real kInitialCursorStep = Settings{}.cursorStepY;

// --- The tables ---------------------------------------------------------------------------

// One row of a menu: its text, its description in the status line and its command. The texts
// are German texts of the catalogue, shown in the language in force. A separator is a row
// without a command.
struct Entry {
  const char* title;
  const char* description;
  Command command;
  int16_t value = 0;  // the view range, or the steps per period
  real timeStep = 0;  // the time step of a steps entry
};

constexpr Entry Line(const char* line, const char* description = "") {
  return {line, description, Command::none};
}

// A switch of the Anzeige menu; its texts follow from the settings (SwitchTextsOf).
constexpr Entry Switch(Command command) { return {"", "", command}; }

// The Service entry that switches the language; its title is the indent before the name of the
// language it leads to.
constexpr Entry LanguageEntry(const char* indent) {
  return {indent, N_(" Wechselt die Sprache aller Texte:  {} ."), Command::language};
}

constexpr Entry Steps(int16_t perPeriod, real timeStep) {
  return {N_(" {} Schritte pro Periode"),
          N_("    Pro  Periode  werden  {}  Momentaufnahmen  gezeigt. "), Command::stepsPerPeriod,
          perPeriod, timeStep};
}

struct BarTitle {
  const char* title;
  const char* description;
  MenuId menu;
  int16_t menuOffset;  // the menu's left edge from the title's, in pixels
};

constexpr BarTitle kBar[] = {
    {N_("   Datei "), N_(" D a t e n v e r w a l t u n g "), MenuId::file, 2},
    {N_("   Service "), N_(" Verschiedene  Einstellungen  vornehmen. "), MenuId::service, -15},
    {N_("   Bildbereich "), N_(" Betrachtungsausschnitt  einstellen."), MenuId::range, -10},
    {N_("   Anzeige  "), N_(" Festlegen, welche Darstellung des Dipolfeldes gezeigt werden soll. "),
     MenuId::view, -10},
    {N_("    Film   "),
     N_("E r s t e l l e n,   Z e i g e n,   V e r w a l t e n   von   F i l m e n"), MenuId::film,
     -10},
    {N_("  Rechnung  "), N_("Mit   \" + \"  - T A S T E    einen   Zeitschritt   weiter."),
     MenuId::steps, -50},
    {" ", "", MenuId::none, 0},
};

constexpr Entry kFileRows[] = {
    {N_("      N E U   "), N_("Die  Anfangseinstellungen  werden  wieder  gesetzt."),
     Command::newStart},
    Line("---------------------- "),
    {N_("     S T O P  "), N_(" B E E N D E T   D A S   P R O G R A M M "), Command::stop},
};

constexpr const char* kMonoDescription =
    N_(" Schaltet auf Monochrom- bzw. Farb-Darstellung  ( z.B. für eine Hard-Copy ).");

constexpr Entry kService2DRows[] = {
    {N_("      Mono / Color "), kMonoDescription, Command::colourSet},
    Line("-------------------------", " "),
    {N_("   zusätzliche E-Linie  "), N_("Eine  weitere  E-Linie  kann  erstellt  werden."),
     Command::extraLine},
    Line("-------------------------", " "),
    {N_("  letzte E-Linie löschen"), N_("Die zuletzt erstellte E-Linie wird wieder gelöscht."),
     Command::deleteLastLine},
    Line("-------------------------"),
    {N_("Orientierungspunkte an/aus"), N_("Ein Punktenetz zur Orientierung wird gezeigt."),
     Command::grid},
    Line("-------------------------"),
    LanguageEntry("      "),
};

// The 3-D picture has no extra lines and no grid.
constexpr Entry kService3DRows[] = {
    {N_("    Mono / Color "), kMonoDescription, Command::colourSet},
    Line("-----------------"),
    LanguageEntry("    "),
};

constexpr Entry kRangeRows[] = {
    {N_(" 1  Wellenlänge  "), N_("   ca.  1  Wellenlänge  füllt  den  Bildausschnitt."),
     Command::viewRange, 1},
    {N_(" 2  Wellenlängen"), N_("   ca.  2  Wellenlängen  füllen  den  Bildausschnitt."),
     Command::viewRange, 2},
    {N_(" 3  Wellenlängen"), N_("   ca.  3  Wellenlängen  füllen  den  Bildausschnitt."),
     Command::viewRange, 3},
    {N_(" 6  Wellenlängen"), N_("   ca.  6  Wellenlängen  füllen  den  Bildausschnitt."),
     Command::viewRange, 4},
};

// clang-format off
constexpr Entry kViewRows[] = {
    Switch(Command::threeD),
    Line("----------------------"),
    Switch(Command::curves),
    Line("----------------------"),
    Switch(Command::energyFlow),
    Line("----------------------"),
    Switch(Command::halfPlane),
};
// clang-format on

constexpr Entry kFilmRows[] = {
    {N_(" Film aufnehmen "), N_("Aufnahme  eines  Films  zu  den  angegebenen  Randbedingungen."),
     Command::recordFilm},
    Line("---------------"),
    {N_(" Film  zeigen  "), N_("Ein  aufgenommener  Film  kann  ausgewählt  und  gezeigt  werden."),
     Command::showFilm},
    Line("---------------"),
    {N_(" Film  löschen "), N_("Die  Dateien  zu  einem  Film  werden  gelöscht."),
     Command::deleteFilm},
    Line("---------------"),
    {N_(" Lauf / Halt   "),
     N_("Die  Feldlinien  laufen  von  selbst  weiter  -  Halt  mit  der  Leertaste."),
     Command::runOrHalt},
};

constexpr Entry kStepsRows[] = {
    {N_("    + Zeitschritt "),
     N_(" Die Berechnung führt einen Zeitschritt weiter (z.B. 1/20 der Periodendauer)."),
     Command::stepForward},
    {N_("    - Zeitschritt "),
     N_(" Die Berechnung ermöglicht die Rückdatierung um einen Zeitschritt. "), Command::stepBack},
    Line("------------------------", " "),
    Steps(10, 9.6e-8L),
    Steps(20, 4.8e-8L),
    Steps(30, 3.2e-8L),
    Steps(40, 2.4e-8L),
    Steps(50, 1.92e-8L),
    Steps(60, 1.6e-8L),
    Steps(70, kPeriod / 70),
};

static_assert(kBar[film::kFilmBarTitle - 1].menu == MenuId::film);

// The texts of a switch of the Anzeige menu: what choosing the entry will do. The magnetic curve
// is "H" throughout, as its label in the picture; every description fits the 79 columns of the
// status line.
struct SwitchTexts {
  const char* title;
  const char* description;  // as the menu is built
  // As the commands word it when they turn a switch, where it differs: the DOS version padded
  // some of these descriptions, which shifts them in the centred status line; kept so.
  const char* toggledDescription = nullptr;
};
const SwitchTexts k3D{N_(" 3D - Darstellung"),
                      N_("Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer )."),
                      N_("       Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer ).")};
const SwitchTexts k2D{N_(" 2D - Darstellung"),
                      N_("Eine  2D-Darstellung  wird berechnet  ( Zeitaufwand geringer )."),
                      N_("       Eine  2D-Darstellung  wird berechnet  ( Zeitaufwand geringer ).")};
const SwitchTexts kCurvesOn{
    N_("E(t,x,y=0), H(t,x,y=0)"),
    N_("Die  E(t,x,y=0) - Kurve  und die  H(t,x,y=0) - Kurve  werden ebenfalls gezeigt.")};
const SwitchTexts kCurvesOff{N_("kein E- u. H-Diagramm"),
                             N_("Es  werden  nur  die  E-Linien  gezeigt."),
                             N_("               Es  werden  nur  die  E-Linien  gezeigt.       ")};
const SwitchTexts kFlowOn{
    N_("Energieströme zeigen"),
    N_("Richtungen des Poynting-Vektors werden gezeigt (Farbänderung: halber Betrag).")};
const SwitchTexts kFlowOff{N_("keine Energieströme"),
                           N_("Die Richtungen des Poynting-Vektors werden nicht angezeigt.")};
const SwitchTexts kHalfPlane{
    N_("Halbraum / -ebene"),
    N_("Gezeigt wird nur eine Halbebene / der Halbraum (Dipol am linken Bildrand).")};
const SwitchTexts kWholePlane{
    N_("ganze Ebene / Raum"),
    N_("Gezeigt wird wieder die ganze Ebene / der ganze Raum (Dipol in der Bildmitte).")};

// What the switch will do from the settings in force.
const SwitchTexts& SwitchTextsOf(Command command) {
  switch (command) {
    case Command::threeD: return settings.show3D ? k2D : k3D;
    case Command::curves: return settings.showCurves ? kCurvesOff : kCurvesOn;
    case Command::energyFlow: return settings.showEnergyFlow ? kFlowOff : kFlowOn;
    default: return settings.mirrorLines ? kHalfPlane : kWholePlane;
  }
}

bool IsSwitch(Command command) {
  return command == Command::threeD || command == Command::curves ||
         command == Command::energyFlow || command == Command::halfPlane;
}

std::span<const Entry> RowsOf(MenuId menu) {
  switch (menu) {
    case MenuId::file: return kFileRows;
    case MenuId::service:
      if (menus.service3D) return kService3DRows;
      return kService2DRows;
    case MenuId::range: return kRangeRows;
    case MenuId::view: return kViewRows;
    case MenuId::film: return kFilmRows;
    case MenuId::steps: return kStepsRows;
    case MenuId::none: break;
  }
  return {};
}

ui::PullDownMenu& MenuOf(MenuId menu) {
  switch (menu) {
    case MenuId::file: return menus.file;
    case MenuId::service: return menus.service;
    case MenuId::range: return menus.range;
    case MenuId::view: return menus.view;
    case MenuId::film: return menus.film;
    default: return menus.steps;
  }
}

// --- Building -----------------------------------------------------------------------------

// An entry in the language in force; its texts are German texts of the catalogue.
ui::MenuItem Item(const char* title, const char* description) {
  return {Cp437(Tr(title)), Cp437(Tr(description))};
}

// The texts of a row in the language in force and, for the switches, for the settings in force.
ui::MenuItem ItemOf(const Entry& entry) {
  if (IsSwitch(entry.command)) {
    const SwitchTexts& texts = SwitchTextsOf(entry.command);
    return Item(texts.title, texts.description);
  }
  if (entry.command == Command::language) {
    // The entry names the language it leads to, in that language ("English" while German is
    // shown, "Deutsch" while English is).
    const std::string_view next = lang::LanguageName(lang::NextLanguage());
    return {Cp437(entry.title + std::string(next)),
            Cp437(lang::Fill(Tr(entry.description), {next}))};
  }
  if (entry.command == Command::stepsPerPeriod) {
    const std::string number = std::to_string(entry.value);
    return {Cp437(lang::Fill(Tr(entry.title), {number})),
            Cp437(lang::Fill(Tr(entry.description), {number}))};
  }
  return Item(entry.title, entry.description);
}

MenuId MenuAt(int16_t title) {
  if (title < 1 || static_cast<std::size_t>(title) > std::size(kBar)) return MenuId::none;
  return kBar[static_cast<std::size_t>(title - 1)].menu;
}

const BarTitle& BarTitleOf(MenuId menu) {
  return kBar[static_cast<std::size_t>(TitleOf(menu) - 1)];
}

// The first column of the menu's title in the bar.
uint16_t LeftOf(MenuId menu) {
  return static_cast<uint16_t>(menuBar.left[static_cast<std::size_t>(TitleOf(menu))]);
}

void BuildBar() {
  const auto& c = ui::terminal.colours;
  std::vector<ui::MenuItem> items;
  for (const BarTitle& title : kBar) items.push_back(Item(title.title, title.description));
  ui::InitMenuBar(menuBar, 0, 0, c.barHighlightColour, c.barTitleColour, c.textColour,
                  c.menuFrameColour, c.barFillColour, items);
}

// A pull-down menu from its table, below its title in the bar.
void BuildPullDown(MenuId menu) {
  std::vector<ui::MenuItem> items;
  for (const Entry& entry : RowsOf(menu)) items.push_back(ItemOf(entry));
  ui::InitScreenPullDown(MenuOf(menu),
                         static_cast<uint16_t>(LeftOf(menu) + BarTitleOf(menu).menuOffset),
                         kMenuTop, items);
}

// The Service menu in the variant of the picture in force.
void BuildServiceMenu() {
  menus.service3D = settings.show3D;
  BuildPullDown(MenuId::service);
}

// Rewrites the Anzeige entry of a switch for the settings in force, worded as the commands word
// it; count, width and position of the menu stay as they are.
void RewordSwitch(Command command) {
  const auto i = static_cast<std::size_t>(EntryOf(MenuId::view, command));
  const SwitchTexts& texts = SwitchTextsOf(command);
  menus.view.titles[i] = ui::CutText(Cp437(Tr(texts.title)), ui::kTitleCapacity);
  const char* description = texts.toggledDescription ? texts.toggledDescription : texts.description;
  menus.view.descriptions[i] = ui::CutText(Cp437(Tr(description)), ui::kDescriptionCapacity);
}

// The Rechnung entry whose time step equals step, or 0 when none does.
int16_t StepsEntryFor(real step) {
  for (std::size_t i = 0; i < std::size(kStepsRows); ++i) {
    const Entry& entry = kStepsRows[i];
    if (entry.command == Command::stepsPerPeriod && entry.timeStep == step) {
      return static_cast<int16_t>(i + 1);
    }
  }
  return 0;
}

// The time step of a Rechnung entry; 0 for an entry that sets none.
real TimeStepOfEntry(int16_t entry) {
  if (entry < 1 || static_cast<std::size_t>(entry) > std::size(kStepsRows)) return 0;
  return kStepsRows[static_cast<std::size_t>(entry - 1)].timeStep;
}

int16_t InitialStepsEntry() { return StepsEntryFor(Settings{}.timeStep); }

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
  ui::HighlightTitle(menuBar, TitleOf(MenuId::service));
  ui::SetMousePos(static_cast<uint16_t>(LeftOf(MenuId::service) + 15), 3);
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
  RewordSwitch(Command::energyFlow);
}

void Switch3DOff() {
  settings.show3D = false;
  field::ShowGrid();
  RewordSwitch(Command::threeD);
  BuildServiceMenu();
}

void Toggle3D() {
  if (settings.show3D) {
    Switch3DOff();
  } else {
    if (!settings.mirrorLines) SetHalfPlane(false);
    settings.Show3D();
    ui::SelectArea(1);
    platform::ClearViewPort();
    RewordSwitch(Command::threeD);
    RewordSwitch(Command::energyFlow);
    BuildServiceMenu();
    field::DrawFrame3D();
  }
  field::RedrawStep();
}

void ToggleCurves() {
  settings.showCurves = !settings.showCurves;
  RewordSwitch(Command::curves);
  field::RedrawStep();
}

void ToggleEnergyFlow() {
  if (settings.showEnergyFlow) {
    SwitchFlowOff();
  } else {
    settings.ShowEnergyFlow();
    RewordSwitch(Command::energyFlow);
    RewordSwitch(Command::threeD);
    BuildServiceMenu();
  }
  field::RedrawStep();
}

// From the 3-D picture the entry leads to the half plane.
void ToggleHalfPlane() {
  if (settings.show3D) Switch3DOff();
  SetHalfPlane(settings.mirrorLines);
  field::RedrawStep();
}

void ChooseViewRange(int16_t code) {
  SelectViewRange(code);
  RangeDrawingWindows();
  field::RedrawStep();
}

void Step(bool forward) {
  if (forward) {
    field::NextStep();
  } else {
    field::PreviousStep();
  }
  ui::SetMousePos(static_cast<uint16_t>(LeftOf(MenuId::steps) + 30), 10);
}

// The command of the entry chosen at place in its menu.
void RunCommand(const Entry& entry, int16_t place) {
  switch (entry.command) {
    case Command::none: break;
    case Command::newStart: ResetToInitialSettings(); break;
    case Command::stop: StopProgram(); break;
    case Command::colourSet: ToggleColourSet(); break;
    case Command::extraLine: break;  // the user now clicks the start point of the extra line
    case Command::deleteLastLine: field::DeleteLastLine(); break;
    case Command::grid: ToggleGrid(); break;
    case Command::language: SwitchLanguage(); break;
    case Command::viewRange:
      if (entry.value != settings.rangeCode) ChooseViewRange(entry.value);
      break;
    case Command::threeD: Toggle3D(); break;
    case Command::curves: ToggleCurves(); break;
    case Command::energyFlow: ToggleEnergyFlow(); break;
    case Command::halfPlane: ToggleHalfPlane(); break;
    case Command::recordFilm:
      film::RecordFilm(film::films.filmState, film::films.player, menus.filmMenus);
      break;
    case Command::showFilm:
      film::ShowFilm(film::films.filmState, film::films.player, menus.filmMenus);
      break;
    case Command::deleteFilm: film::DeleteFilm(film::films.filmState, menus.filmMenus); break;
    // The menu has stopped a running picture when it opened; then the entry leaves it still.
    case Command::runOrHalt:
      if (!session.runningPicture.stoppedForMenu) StartRunning();
      break;
    case Command::stepForward: Step(true); break;
    case Command::stepBack: Step(false); break;
    case Command::stepsPerPeriod:
      settings.timeStep = entry.timeStep;
      menus.stepsEntry = place;
      field::ShowInstant();
      break;
  }
}

// The row of the entry chosen by the last opening of the menu, or none.
const Entry* ChosenEntry(MenuId menu) {
  const std::span<const Entry> rows = RowsOf(menu);
  const int16_t chosen = MenuOf(menu).result;
  if (chosen < 1 || static_cast<std::size_t>(chosen) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(chosen - 1)];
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
  ui::ShowStatus(ui::terminal.helpStatusText);
  OpenFresh(menus.file, false);
  ui::HideMouse();
  const Entry* chosen = ChosenEntry(MenuId::file);
  if (chosen == nullptr || chosen->command == Command::newStart) {
    ui::ShowStatus(ui::terminal.helpStatusText);
  }
  if (chosen != nullptr) RunCommand(*chosen, menus.file.result);
  ui::ShowMouse();
  loop.uiState = LoopState::idle;
  ui::WaitButtonsUp();
}

// The other titles: the title is highlighted while its menu is open and its command runs.
void RunPullDownTitle(int16_t title, MenuId id) {
  ui::HighlightTitle(menuBar, title);
  ui::PullDownMenu& menu = MenuOf(id);
  // The Bildbereich and Rechnung menus show the check mark of the setting in force.
  const bool keepMark = id == MenuId::range || id == MenuId::steps;
  if (id == MenuId::range) {
    menu.marks[1] = static_cast<uint8_t>(EntryOf(id, Command::viewRange, settings.rangeCode));
  }
  if (id == MenuId::steps) menu.marks[1] = static_cast<uint8_t>(menus.stepsEntry);
  OpenFresh(menu, keepMark);
  // The film commands hide the pointer themselves where they draw.
  if (id != MenuId::film) ui::HideMouse();
  if (const Entry* chosen = ChosenEntry(id)) RunCommand(*chosen, menu.result);
  ui::ShowMouse();
  loop.uiState = LoopState::idle;
  ui::ClearInput();
  ui::HighlightTitle(menuBar, title);
}

}  // namespace

// Global as the one bar is: any command may rebuild any menu.
MenuSet menus;

MenuSet::MenuSet() : stepsEntry(InitialStepsEntry()) {}

void MenuSet::Reset() {
  *this = MenuSet();
  menuBar = {};
}

int16_t TitleOf(MenuId menu) {
  for (std::size_t i = 0; i < std::size(kBar); ++i) {
    if (kBar[i].menu == menu) return static_cast<int16_t>(i + 1);
  }
  return 0;
}

int16_t EntryOf(MenuId menu, Command command, int16_t value) {
  const std::span<const Entry> rows = RowsOf(menu);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].command == command && rows[i].value == value) return static_cast<int16_t>(i + 1);
  }
  return 0;
}

void SetHalfPlane(bool half) {
  settings.mirrorLines = !half;
  RewordSwitch(Command::halfPlane);
  SelectViewRange(settings.rangeCode);
  RangeDrawingWindows();
}

void ChooseStepsPerPeriod(int16_t stepsPerPeriod) {
  menus.stepsEntry = EntryOf(MenuId::steps, Command::stepsPerPeriod, stepsPerPeriod);
  settings.timeStep = TimeStepOfEntry(menus.stepsEntry);
}

void BuildMenus() {
  BuildBar();
  BuildPullDown(MenuId::file);
  film::BuildFilmLengthMenu(menus.filmMenus.length,
                            static_cast<uint16_t>(LeftOf(MenuId::film) - 10), kFilmLengthTop);
  BuildPullDown(MenuId::range);
  BuildPullDown(MenuId::steps);
  if (const int16_t entry = StepsEntryFor(settings.timeStep); entry != 0) menus.stepsEntry = entry;
  BuildPullDown(MenuId::view);
  BuildPullDown(MenuId::film);
  film::BuildFilmListMenu(menus.filmMenus.list, kListCorner, kListCorner);
  BuildServiceMenu();
}

bool HasMenu(int16_t title) { return MenuAt(title) != MenuId::none; }

void RunMenu(int16_t title) {
  const MenuId id = MenuAt(title);
  if (id == MenuId::file) {
    RunFileMenu();
  } else if (id != MenuId::none) {
    RunPullDownTitle(title, id);
  }
  // A recording or another step length leaves the instant other than the last picture showed it.
  field::ShowInstant();
}

void InitDrawingWindows() {
  const ui::ScreenArea& a = ui::terminal.screenAreas[1];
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
  for (const Entry& entry : kViewRows) {
    if (IsSwitch(entry.command)) RewordSwitch(entry.command);
  }
  BuildServiceMenu();
  menus.stepsEntry = InitialStepsEntry();
  InitDrawingWindows();
  ui::SelectArea(1);
  field::DrawDipole(views.plotWindow.ToScreenX(0), views.plotWindow.ToScreenY(0), kDipoleRadius);
  field::DrawPicture();
  settings.gridVisible = true;
  field::ShowGrid();
  ui::ShowMouse();
}

void ApplyColourSet() {
  film::films.player.SetUpPanel(settings.monoDisplay);
  ui::SetColourScheme();
}

void RedrawScreenFrame() {
  ui::HideMouse();
  platform::SetViewPort(0, 0, screen.screenMaxX, screen.screenMaxY, true);
  platform::ClearViewPort();
  ui::ShowStatus(ui::terminal.helpStatusText);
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

}  // namespace shell
