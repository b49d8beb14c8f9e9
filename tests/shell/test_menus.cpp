// The program's menus: their texts and places, the switching entries of the Anzeige menu and
// the commands behind the entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/drawing_records.h"
#include "platform/cp437.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using platform::Cp437;

// One expected menu entry. The number counts from 1, as the menus do, so it indexes titles and
// descriptions directly. Both texts are UTF-8 literals or borrowed pointers, so a string built at
// run time must outlive the check that uses it.
struct EntryText {
  const ui::MenuBase* menu;
  int entry;
  const char* text;
  const char* description;
};

// The description is cut to 80 characters where it is longer, as every menu text is.
void ExpectEntry(const EntryText& e) {
  // Both texts are turned into CP437 before anything is compared or cut, so the limit of 80 counts
  // characters: an "ä" takes two bytes in the source text but one in CP437. The title is compared
  // uncut, with its leading and trailing blanks.
  const auto i = static_cast<std::size_t>(e.entry);
  EXPECT_EQ(e.menu->titles[i], Cp437(e.text)) << "entry " << e.entry << " of " << e.text;
  EXPECT_EQ(e.menu->descriptions[i], ui::CutText(Cp437(e.description), 80))
      << "description of " << e.text;
}

class MenuTest : public ShellTest {
 protected:
  // Starts the program for every test here. A test that calls TearDown and SetUp between its cases
  // comes through this override too, so each case begins with freshly started menus and needs no
  // StartProgram of its own.
  void SetUp() override {
    ShellTest::SetUp();
    StartProgram();
  }
};

// The table holds the fixed texts, and the loops below it build the ones that follow a pattern.
// The language entry of the Service menu and the half-plane entry of the Anzeige menu are not in
// the table; their titles are checked in EveryCommandHasOnePlace.
TEST_F(MenuTest, EveryEntryHasItsTextAndDescription) {
  // One entry a line, as the menus show them.
  // clang-format off
  const std::vector<EntryText> table{
    {&ui::menuBar, 1, "   Datei ", " D a t e n v e r w a l t u n g "},
    {&ui::menuBar, 2, "   Service ", " Verschiedene  Einstellungen  vornehmen. "},
    {&ui::menuBar, 3, "   Bildbereich ", " Betrachtungsausschnitt  einstellen."},
    {&ui::menuBar, 4, "   Anzeige  ", " Festlegen, welche Darstellung des Dipolfeldes gezeigt werden soll. "},
    {&ui::menuBar, 5, "    Film   ", "E r s t e l l e n,   Z e i g e n,   V e r w a l t e n   von   F i l m e n"},
    {&ui::menuBar, 6, "  Rechnung  ", "Mit   \" + \"  - T A S T E    einen   Zeitschritt   weiter."},
    {&ui::menuBar, 7, " ", ""},
    {&shell::menus.file, 1, "      N E U   ", "Die  Anfangseinstellungen  werden  wieder  gesetzt."},
    {&shell::menus.file, 2, "---------------------- ", ""},
    {&shell::menus.file, 3, "     S T O P  ", " B E E N D E T   D A S   P R O G R A M M "},
    {&shell::menus.service, 1, "      Mono / Color ", " Schaltet auf Monochrom- bzw. Farb-Darstellung  ( z.B. für eine Hard-Copy )."},
    {&shell::menus.service, 2, "-------------------------", " "},
    {&shell::menus.service, 3, "   zusätzliche E-Linie  ", "Eine  weitere  E-Linie  kann  erstellt  werden."},
    {&shell::menus.service, 4, "-------------------------", " "},
    {&shell::menus.service, 5, "  letzte E-Linie löschen", "Die zuletzt erstellte E-Linie wird wieder gelöscht."},
    {&shell::menus.service, 6, "-------------------------", ""},
    {&shell::menus.service, 7, "Orientierungspunkte an/aus", "Ein Punktenetz zur Orientierung wird gezeigt."},
    {&shell::menus.range, 1, " 1  Wellenlänge  ", "   ca.  1  Wellenlänge  füllt  den  Bildausschnitt."},
    {&shell::menus.range, 2, " 2  Wellenlängen", "   ca.  2  Wellenlängen  füllen  den  Bildausschnitt."},
    {&shell::menus.range, 3, " 3  Wellenlängen", "   ca.  3  Wellenlängen  füllen  den  Bildausschnitt."},
    {&shell::menus.range, 4, " 6  Wellenlängen", "   ca.  6  Wellenlängen  füllen  den  Bildausschnitt."},
    {&shell::menus.view, 1, " 3D - Darstellung", "Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer )."},
    {&shell::menus.view, 2, "----------------------", ""},
    {&shell::menus.view, 3, "E(t,x,y=0), H(t,x,y=0)", "Die  E(t,x,y=0) - Kurve  und die  H(t,x,y=0) - Kurve  werden ebenfalls gezeigt."},
    {&shell::menus.view, 4, "----------------------", ""},
    {&shell::menus.view, 5, "Energieströme zeigen", "Richtungen des Poynting-Vektors werden gezeigt (Farbänderung: halber Betrag)."},
    {&shell::menus.film, 1, " Film aufnehmen ", "Aufnahme  eines  Films  zu  den  angegebenen  Randbedingungen."},
    {&shell::menus.film, 2, "---------------", ""},
    {&shell::menus.film, 3, " Film  zeigen  ", "Ein  aufgenommener  Film  kann  ausgewählt  und  gezeigt  werden."},
    {&shell::menus.film, 4, "---------------", ""},
    {&shell::menus.film, 5, " Film  löschen ", "Die  Dateien  zu  einem  Film  werden  gelöscht."},
    {&shell::menus.film, 6, "---------------", ""},
    {&shell::menus.film, 7, " Lauf / Halt   ", "Die  Feldlinien  laufen  von  selbst  weiter  -  Halt  mit  der  Leertaste."},
    {&shell::menus.steps, 1, "    + Zeitschritt ", " Die Berechnung führt einen Zeitschritt weiter (z.B. 1/20 der Periodendauer)."},
    {&shell::menus.steps, 2, "    - Zeitschritt ", " Die Berechnung ermöglicht die Rückdatierung um einen Zeitschritt. "},
    {&shell::menus.steps, 3, "------------------------", " "},
  };
  // clang-format on
  for (const EntryText& e : table) ExpectEntry(e);

  // Entries 4 to 10 of the Rechnung menu offer 10 to 70 steps, so entry n + 3 stands for 10 * n
  // steps: n = 2 gives entry 5 with " 20 Schritte pro Periode".
  for (int n = 1; n <= 7; ++n) {
    const std::string number = std::to_string(10 * n);
    const std::string text = " " + number + " Schritte pro Periode";
    const std::string description =
        "    Pro  Periode  werden  " + number + "  Momentaufnahmen  gezeigt. ";
    // ExpectEntry keeps no pointer beyond the call, so handing it c_str() of these two locals is
    // enough.
    ExpectEntry({&shell::menus.steps, n + 3, text.c_str(), description.c_str()});
  }
  // This array counts from 0 and the menu from 1, hence the n - 1 below: entry 10 takes the text
  // at index 9, " 100  Bilder   ".
  const char* lengthTexts[] = {
      "10 Bilder pro Periode", "  20    \" ", "  30    \" ", "  40    \" ", "  50    \" ",
      "  60    \" ",           "  70    \" ", "  80    \" ", "  90    \" ", " 100  Bilder   "};
  for (int n = 1; n <= 10; ++n) {
    ExpectEntry({&shell::menus.filmMenus.length, n, lengthTexts[n - 1],
                 "Zahl   der   Bilder   pro   Periode."});
  }
  // Entries 1 and 10 of the film list frame the eight between them and have no description.
  // Entries 2 to 9 start with blank titles and share one description.
  ExpectEntry({&shell::menus.filmMenus.list, 1, "^^^  LADEN  ^^^  ", ""});
  for (int n = 2; n <= 9; ++n) {
    ExpectEntry({&shell::menus.filmMenus.list, n, "              ",
                 "             Auswählen   -   Laden mit Return oder linker Maustaste    "});
  }
  ExpectEntry({&shell::menus.filmMenus.list, 10, "vvv         vvv  ", ""});
}

// Every command stands in exactly one menu, at the place its title has there, in the 2-D
// picture and, for the short Service menu, in the 3-D one; the bar names each menu once.
TEST_F(MenuTest, EveryCommandHasOnePlace) {
  // Kept in the order of the bar's titles, because the check of TitleOf further down expects the
  // menu at index k to have title k + 1.
  const MenuId menuIds[] = {MenuId::file, MenuId::service, MenuId::range,
                            MenuId::view, MenuId::film,    MenuId::steps};
  // A command together with its value, and the one place where both must be found. The value is 0
  // for commands that need none. For viewRange it is the number of the range and not of the
  // wavelengths, so value 4 belongs to " 6  Wellenlängen"; for stepsPerPeriod it is the number of
  // steps itself.
  struct Where {
    Command command;
    int16_t value;
    MenuId menu;
    int entry;
    const char* title;
  };
  const Where places[] = {
      {Command::newStart, 0, MenuId::file, 1, "      N E U   "},
      {Command::stop, 0, MenuId::file, 3, "     S T O P  "},
      {Command::colourSet, 0, MenuId::service, 1, "      Mono / Color "},
      {Command::extraLine, 0, MenuId::service, 3, "   zusätzliche E-Linie  "},
      {Command::deleteLastLine, 0, MenuId::service, 5, "  letzte E-Linie löschen"},
      {Command::grid, 0, MenuId::service, 7, "Orientierungspunkte an/aus"},
      {Command::language, 0, MenuId::service, 9, "      English"},
      {Command::viewRange, 1, MenuId::range, 1, " 1  Wellenlänge  "},
      {Command::viewRange, 4, MenuId::range, 4, " 6  Wellenlängen"},
      {Command::threeD, 0, MenuId::view, 1, " 3D - Darstellung"},
      {Command::curves, 0, MenuId::view, 3, "E(t,x,y=0), H(t,x,y=0)"},
      {Command::energyFlow, 0, MenuId::view, 5, "Energieströme zeigen"},
      {Command::halfPlane, 0, MenuId::view, 7, "Halbraum / -ebene"},
      {Command::recordFilm, 0, MenuId::film, 1, " Film aufnehmen "},
      {Command::runOrHalt, 0, MenuId::film, 7, " Lauf / Halt   "},
      {Command::stepForward, 0, MenuId::steps, 1, "    + Zeitschritt "},
      {Command::stepBack, 0, MenuId::steps, 2, "    - Zeitschritt "},
      {Command::stepsPerPeriod, 10, MenuId::steps, 4, " 10 Schritte pro Periode"},
      {Command::stepsPerPeriod, 70, MenuId::steps, 10, " 70 Schritte pro Periode"},
  };
  // Returns a reference to the live menu, so the titles read through it are the current ones. The
  // default branch serves the steps menu.
  const auto menuOf = [](MenuId id) -> const ui::PullDownMenu& {
    switch (id) {
      case MenuId::file: return shell::menus.file;
      case MenuId::service: return shell::menus.service;
      case MenuId::range: return shell::menus.range;
      case MenuId::view: return shell::menus.view;
      case MenuId::film: return shell::menus.film;
      default: return shell::menus.steps;
    }
  };
  for (const Where& w : places) {
    SCOPED_TRACE(w.title);
    // Asks every menu for the command, not just the expected one. EntryOf answers 0 where a menu
    // lacks it, which cannot be mistaken for an entry since those count from 1. For the grid
    // command the Service menu must answer 7 and the other five 0.
    for (MenuId id : menuIds) {
      EXPECT_EQ(shell::EntryOf(id, w.command, w.value), id == w.menu ? w.entry : 0);
    }
    // Ties the number to the text: a command whose entry number is right but whose title stands
    // elsewhere fails here.
    EXPECT_EQ(menuOf(w.menu).titles[static_cast<std::size_t>(w.entry)], Cp437(w.title));
  }
  for (int k = 0; k < 6; ++k) EXPECT_EQ(shell::TitleOf(menuIds[k]), k + 1);
  // The film code has its own constant for its title on the bar. It must agree with the menu
  // order, where film at index 4 gives title 5.
  EXPECT_EQ(shell::TitleOf(MenuId::film), film::kFilmBarTitle);
  // The 3-D picture's Service menu has the colour set and the language only.
  Choose(MenuId::view, Command::threeD);
  // EntryOf follows the menu as it now stands: the language command moves from entry 9 to entry 3,
  // and the grid command, found at 7 in the 2-D picture, has no entry any more.
  EXPECT_EQ(shell::EntryOf(MenuId::service, Command::colourSet), 1);
  EXPECT_EQ(shell::EntryOf(MenuId::service, Command::language), 3);
  EXPECT_EQ(shell::EntryOf(MenuId::service, Command::grid), 0);
  EXPECT_EQ(shell::menus.service.titles[3], Cp437("    English"));
}

// The expected places are written relative to the bar's titles, so a changed title text that
// shifts the bar shows up in the fixed numbers first and not in every menu.
TEST_F(MenuTest, MenusStandBelowTheirTitles) {
  // The bar lays its titles out from the left, the blank seventh one flush right.
  const auto& left = ui::menuBar.left;
  EXPECT_EQ(left[1], 0);
  // The numbers fit 8 pixels a character plus 1 for each title: "   Datei " has 9 characters, so
  // the second title starts at 9 * 8 + 1 = 73. The first five titles have 58 characters together,
  // which gives 58 * 8 + 5 = 469 for the sixth. The one blank of the seventh takes 9 pixels,
  // counted back from 639.
  EXPECT_EQ(left[2], 73);
  EXPECT_EQ(left[6], 469);
  EXPECT_EQ(left[7], 639 - 9);
  struct Place {
    const ui::PullDownMenu* menu;
    int x1, y1, count;
  };
  // The length menu shares its left edge with the Film menu but stands 18 rows lower, and the film
  // list has a fixed place of its own that follows no title.
  const Place places[] = {
      {&shell::menus.file, left[1] + 2, 19, 3},
      {&shell::menus.service, left[2] - 15, 19, 9},
      {&shell::menus.range, left[3] - 10, 19, 4},
      {&shell::menus.view, left[4] - 10, 19, 7},
      {&shell::menus.film, left[5] - 10, 19, 7},
      {&shell::menus.filmMenus.length, left[5] - 10, 37, 10},
      {&shell::menus.steps, left[6] - 50, 19, 10},
      {&shell::menus.filmMenus.list, 100, 100, 10},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.menu->x1, p.x1) << p.menu->titles[1];
    EXPECT_EQ(p.menu->y1, p.y1) << p.menu->titles[1];
    EXPECT_EQ(p.menu->count, p.count) << p.menu->titles[1];
  }
  EXPECT_EQ(ui::menuBar.count, 7);
  // Entry 5 is the one for 20 steps per period, the number in force after the start.
  EXPECT_EQ(shell::menus.stepsEntry, 5);
}

// The Anzeige commands change entries 1, 3 and 5 in place, with the padded descriptions, and
// the Service menu follows the 3-D switch.
TEST_F(MenuTest, SwitchingEntriesNameWhatTheyWillDo) {
  const char* const off3D = " 3D - Darstellung";
  const char* const on3D = " 2D - Darstellung";
  // The padded forms differ from the texts the menu is built with. They appear once a command has
  // rewritten entry 1, so a case that expects the unpadded form also shows that its command left
  // the entry alone.
  const char* const padded3D =
      "       Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer ).";
  const char* const padded2D =
      "       Eine  2D-Darstellung  wird berechnet  ( Zeitaufwand geringer ).";
  const char* const flowOn = "Energieströme zeigen";
  const char* const flowOnText =
      "Richtungen des Poynting-Vektors werden gezeigt (Farbänderung: halber Betrag).";
  const char* const flowOff = "keine Energieströme";
  const char* const flowOffText = "Die Richtungen des Poynting-Vektors werden nicht angezeigt.";
  // A sequence of Anzeige commands and the state it must lead to. The rows with both threeD and
  // energyFlow show that the two exclude each other: whichever is chosen last wins and switches
  // the other off. Energy flow goes with 1 line per group at spacing 36, the other views with 6
  // lines at spacing 12.
  struct Case {
    std::vector<Command> switches;  // chosen in the Anzeige menu, in order
    bool show3D, showCurves, showEnergyFlow;
    int linesPerGroup, lineSpacing, serviceCount;
    EntryText entry1, entry3, entry5;
  };
  // The texts of entries 3 and 5 as the menus are built, shared by the cases whose commands leave
  // or bring them back to that wording.
  const EntryText curvesAsBuilt{
      &shell::menus.view, 3, "E(t,x,y=0), H(t,x,y=0)",
      "Die  E(t,x,y=0) - Kurve  und die  H(t,x,y=0) - Kurve  werden ebenfalls gezeigt."};
  const EntryText flowAsBuilt{&shell::menus.view, 5, flowOn, flowOnText};
  const Case cases[] = {
      {{Command::threeD},
       true,
       false,
       false,
       6,
       12,
       3,
       {&shell::menus.view, 1, on3D, padded2D},
       curvesAsBuilt,
       flowAsBuilt},
      {{Command::threeD, Command::threeD},
       false,
       false,
       false,
       6,
       12,
       9,
       {&shell::menus.view, 1, off3D, padded3D},
       curvesAsBuilt,
       flowAsBuilt},
      {{Command::energyFlow},
       false,
       false,
       true,
       1,
       36,
       9,
       {&shell::menus.view, 1, off3D, padded3D},
       curvesAsBuilt,
       {&shell::menus.view, 5, flowOff, flowOffText}},
      {{Command::energyFlow, Command::threeD},
       true,
       false,
       false,
       6,
       12,
       3,
       {&shell::menus.view, 1, on3D, padded2D},
       curvesAsBuilt,
       flowAsBuilt},
      {{Command::threeD, Command::energyFlow},
       false,
       false,
       true,
       1,
       36,
       9,
       {&shell::menus.view, 1, off3D, padded3D},
       curvesAsBuilt,
       {&shell::menus.view, 5, flowOff, flowOffText}},
      {{Command::curves},
       false,
       true,
       false,
       6,
       12,
       9,
       {&shell::menus.view, 1, off3D,
        "Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer )."},
       {&shell::menus.view, 3, "kein E- u. H-Diagramm",
        "               Es  werden  nur  die  E-Linien  gezeigt.       "},
       flowAsBuilt},
      {{Command::curves, Command::curves},
       false,
       false,
       false,
       6,
       12,
       9,
       {&shell::menus.view, 1, off3D,
        "Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer )."},
       {&shell::menus.view, 3, "E(t,x,y=0), H(t,x,y=0)",
        "Die  E(t,x,y=0) - Kurve  und die  H(t,x,y=0) - Kurve  werden ebenfalls gezeigt."},
       flowAsBuilt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.switches));
    // Without a fresh start the switches of one case would carry over into the next, and the
    // unpadded texts could no longer be expected.
    TearDown();
    SetUp();
    for (Command command : c.switches) Choose(MenuId::view, command);
    EXPECT_EQ(state::settings.show3D, c.show3D);
    EXPECT_EQ(state::settings.showCurves, c.showCurves);
    EXPECT_EQ(state::settings.showEnergyFlow, c.showEnergyFlow);
    EXPECT_EQ(state::settings.linesPerGroup, c.linesPerGroup);
    EXPECT_EQ(state::settings.lineSpacing, c.lineSpacing);
    EXPECT_EQ(shell::menus.service.count, c.serviceCount);
    // The short 3-D menu pads its titles differently, so the title is picked by the expected
    // count: 3 entries mean the 3-D form, 9 the 2-D one.
    EXPECT_EQ(shell::menus.service.titles[1],
              Cp437(c.serviceCount == 3 ? "    Mono / Color " : "      Mono / Color "));
    ExpectEntry(c.entry1);
    ExpectEntry(c.entry3);
    ExpectEntry(c.entry5);
    // A command leaves the drawing area idle; it becomes active again in a later pass of the main
    // loop.
    EXPECT_EQ(state::loop.uiState, state::LoopState::idle);
  }
}

// Every description is shown whole in the 79 columns of the status line, also after each
// switch of the Anzeige menu has been turned both ways.
TEST_F(MenuTest, EveryDescriptionFitsTheStatusLine) {
  // Sizes are taken from the CP437 text, where one byte is one column; the conversion to UTF-8
  // serves the failure message. The limit is stricter than the cut in ExpectEntry: a text cut to
  // 80 characters would pass there and fail here.
  auto expectFit = [](const ui::MenuBase& menu, const char* name) {
    for (std::size_t i = 1; i <= menu.count; ++i) {
      EXPECT_LE(menu.descriptions[i].size(), 79u)
          << name << " entry " << i << ": " << platform::Utf8(menu.descriptions[i]);
    }
  };
  // The first round reads the texts as built, the second those left by the three commands at the
  // end of the first.
  for (int round = 0; round < 2; ++round) {
    expectFit(ui::menuBar, "bar");
    expectFit(shell::menus.file, "Datei");
    expectFit(shell::menus.service, "Service");
    expectFit(shell::menus.range, "Bildbereich");
    expectFit(shell::menus.view, "Anzeige");
    expectFit(shell::menus.film, "Film");
    expectFit(shell::menus.steps, "Rechnung");
    expectFit(shell::menus.filmMenus.length, "Filmlänge");
    expectFit(shell::menus.filmMenus.list, "Filmliste");
    for (Command c : {Command::curves, Command::energyFlow, Command::halfPlane}) {
      Choose(MenuId::view, c);
    }
  }
}

// Checks the setting and the drawn picture together: gridVisible is what the user asked for,
// gridDrawn what the picture holds. Returning to 2-D must not bring the grid back by itself. The
// grid command is chosen after the return because the 3-D Service menu has no entry for it.
TEST_F(MenuTest, BackFromThreeDimensionsTheGridStaysOff) {
  Choose(MenuId::view, Command::threeD);
  EXPECT_FALSE(state::settings.gridVisible);
  Choose(MenuId::view, Command::threeD);
  EXPECT_FALSE(state::settings.gridVisible);
  EXPECT_EQ(field::drawing.gridDrawn, 0);
  Choose(MenuId::service, Command::grid);
  EXPECT_TRUE(state::settings.gridVisible);
  EXPECT_EQ(field::drawing.gridDrawn, 1);
}

// The order matters: the switch text and the steps mark are changed first, so that the colour
// change, which builds the menus anew, has something to lose.
TEST_F(MenuTest, ColourSetChangeKeepsSwitchTextsAndTheStepsMark) {
  Choose(MenuId::view, Command::energyFlow);
  Choose(MenuId::steps, Command::stepsPerPeriod, 40);  // " 40 Schritte pro Periode"
  Choose(MenuId::service, Command::colourSet);
  EXPECT_TRUE(state::settings.monoDisplay);
  EXPECT_EQ(ui::terminal.colours.fieldLineColour1, platform::GetMaxColor());
  ExpectEntry({&shell::menus.view, 5, "keine Energieströme",
               "Die Richtungen des Poynting-Vektors werden nicht angezeigt."});
  // 40 steps stand at entry 4 + 3 = 7; a rebuild that forgot the choice would show 5, the entry
  // marked at the start.
  EXPECT_EQ(shell::menus.stepsEntry, 7);
  // The pointer is put back onto the Service title.
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseX, ui::menuBar.left[Title(MenuId::service)] + 15);
  EXPECT_EQ(ui::terminal.mouseY, 3);
}

// A new number of steps per period takes effect with the next step; the picture, with the
// extra line in it, stays as it is.
TEST_F(MenuTest, StepsPerPeriodApplyFromTheNextStep) {
  // World coordinates of the pixel (100, 100) in the first view range. The extra line makes a
  // picture that was traced anew noticeable, since it would be missing from the count.
  field::AddLineThrough(-219, 140);
  const std::size_t lines = field::pictureLines.lines.size();
  EXPECT_EQ(ui::menuBar.label, "t=0/20 T");
  Choose(MenuId::steps, Command::stepsPerPeriod, 50);
  // The period is 20 * 4.8e-8 = 9.6e-7, and a fiftieth of it is 1.92e-8.
  EXPECT_EQ(state::settings.timeStep, 1.92e-8L);
  EXPECT_EQ(shell::menus.stepsEntry, 8);
  // The bar's right end names the instant in the steps now in force.
  EXPECT_EQ(ui::menuBar.label, "t=0/50 T");
  Choose(MenuId::steps, Command::stepsPerPeriod, 20);
  // previousMark holds the entry that was marked before the current one: 8 for the 50 steps just
  // given up, while stepsEntry is already back at 5.
  EXPECT_EQ(shell::menus.steps.previousMark, 8);
  EXPECT_EQ(state::settings.timeStep, 4.8e-8L);
  EXPECT_EQ(shell::menus.stepsEntry, 5);
  // Two changes of the step count have neither traced the picture again nor moved the instant; the
  // step that follows is the first to use the new length.
  EXPECT_EQ(field::pictureLines.lines.size(), lines);
  EXPECT_EQ(state::settings.simTime, 0.0L);
  Choose(MenuId::steps, Command::stepForward);
  EXPECT_EQ(state::settings.simTime, 4.8e-8L);
  EXPECT_EQ(ui::menuBar.label, "t=1/20 T");
  ui::ReadMouse();
  // A step command leaves the pointer on the Rechnung title, within the bar.
  EXPECT_EQ(ui::terminal.mouseX, ui::menuBar.left[Title(MenuId::steps)] + 30);
  EXPECT_EQ(ui::terminal.mouseY, 10);
  Choose(MenuId::steps, Command::stepsPerPeriod, 70);
  // Choosing 70 steps keeps the instant reached, 1/20 of the period. In the new steps that is 70 /
  // 20 = 3.5, so the label shows a fraction, with a decimal comma and without the blank before the
  // T.
  EXPECT_EQ(state::settings.timeStep, state::kPeriod / 70);
  EXPECT_EQ(ui::menuBar.label, "t=3,5/70T");
}

TEST_F(MenuTest, DeleteLastLineRemovesTheExtraLine) {
  const std::size_t lines = field::pictureLines.lines.size();
  field::AddLineThrough(-219, 140);
  // Stops the test if no line was added; otherwise a delete that did nothing would still leave the
  // expected count.
  ASSERT_EQ(field::pictureLines.lines.size(), lines + 1);
  Choose(MenuId::service, Command::deleteLastLine);
  EXPECT_EQ(field::pictureLines.lines.size(), lines);
}

// A menu that cannot be shown for lack of memory chooses nothing: the answer of its last
// opening does not run again.
TEST_F(MenuTest, MenuWithoutMemoryRunsNoCommand) {
  // Plants the answers that an earlier opening would have left behind, one with a visible effect
  // and one that would end the program.
  shell::menus.service.result = shell::EntryOf(MenuId::service, Command::colourSet);
  shell::menus.file.result = shell::EntryOf(MenuId::file, Command::stop);
  platform::SetMaxAvail(100);
  shell::RunMenu(shell::TitleOf(MenuId::service));
  EXPECT_FALSE(state::settings.monoDisplay);
  // The stop command ends the program by throwing ProgramHalt, so an old answer that ran again
  // would show up here as an exception.
  EXPECT_NO_THROW(shell::RunMenu(shell::TitleOf(MenuId::file)));
  // Guards the two index accesses below. The failed openings must have sounded at least three
  // tones, of which the first two are checked by their pitch.
  ASSERT_GE(backend.tones.size(), 3u);
  EXPECT_EQ(backend.tones[0].hz, 0);
  EXPECT_EQ(backend.tones[1].hz, 220);
}

TEST_F(MenuTest, StopEndsTheProgramInTextMode) {
  try {
    Choose(MenuId::file, Command::stop);
    // Reached if the command returns instead of halting. Without it a stop entry that did nothing
    // would skip the check of the exit code unnoticed.
    FAIL() << "the program went on";
  } catch (const platform::ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 0);
  }
  // The halt has run the exit handler by the time the exception is caught, so the graphics screen
  // is already closed here.
  EXPECT_FALSE(platform::GraphicsActive());
  EXPECT_FALSE(ui::terminal.mouseVisible);
}

}  // namespace
}  // namespace shelltest
