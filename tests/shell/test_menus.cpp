// The program's menus: their texts and places, the switching entries of the Anzeige menu and
// the commands behind the entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using platform::Cp437;

struct EntryText {
  const ui::MenuBase* menu;
  int entry;
  const char* text;
  const char* description;
};

// The description is cut to 80 characters where it is longer, as every menu text is.
void ExpectEntry(const EntryText& e) {
  const auto i = static_cast<std::size_t>(e.entry);
  EXPECT_EQ(e.menu->titles[i], Cp437(e.text)) << "entry " << e.entry << " of " << e.text;
  EXPECT_EQ(e.menu->descriptions[i], ui::CutText(Cp437(e.description), 80))
      << "description of " << e.text;
}

class MenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartProgram();
  }
};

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
    {&shell::fileMenu, 1, "      N E U   ", "Die  Anfangseinstellungen  werden  wieder  gesetzt."},
    {&shell::fileMenu, 2, "---------------------- ", ""},
    {&shell::fileMenu, 3, "     S T O P  ", " B E E N D E T   D A S   P R O G R A M M "},
    {&shell::serviceMenu, 1, "      Mono / Color ", " Schaltet auf Monochrom- bzw. Farb-Darstellung  ( z.B. für eine Hard-Copy )."},
    {&shell::serviceMenu, 2, "-------------------------", " "},
    {&shell::serviceMenu, 3, "   zusätzliche E-Linie  ", "Eine  weitere  E-Linie  kann  erstellt  werden."},
    {&shell::serviceMenu, 4, "-------------------------", " "},
    {&shell::serviceMenu, 5, "  letzte E-Linie löschen", "Die zuletzt erstellte E-Linie wird wieder gelöscht."},
    {&shell::serviceMenu, 6, "-------------------------", ""},
    {&shell::serviceMenu, 7, "Orientierungspunkte an/aus", "Ein Punktenetz zur Orientierung wird gezeigt."},
    {&shell::rangeMenu, 1, " 1  Wellenlänge  ", "   ca.  1  Wellenlänge  füllt  den  Bildausschnitt."},
    {&shell::rangeMenu, 2, " 2  Wellenlängen", "   ca.  2  Wellenlängen  füllen  den  Bildausschnitt."},
    {&shell::rangeMenu, 3, " 3  Wellenlängen", "   ca.  3  Wellenlängen  füllen  den  Bildausschnitt."},
    {&shell::rangeMenu, 4, " 6  Wellenlängen", "   ca.  6  Wellenlängen  füllen  den  Bildausschnitt."},
    {&shell::viewMenu, 1, " 3D - Darstellung", "Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer )."},
    {&shell::viewMenu, 2, "----------------------", ""},
    {&shell::viewMenu, 3, "E(t,x,y=0), H(t,x,y=0)", "Die  E(t,x,y=0) - Kurve  und die  H(t,x,y=0) - Kurve  werden ebenfalls gezeigt."},
    {&shell::viewMenu, 4, "----------------------", ""},
    {&shell::viewMenu, 5, "Energieströme zeigen", "Richtungen des Poynting-Vektors werden gezeigt (Farbänderung: halber Betrag)."},
    {&shell::filmMenu, 1, " Film aufnehmen ", "Aufnahme  eines  Films  zu  den  angegebenen  Randbedingungen."},
    {&shell::filmMenu, 2, "---------------", ""},
    {&shell::filmMenu, 3, " Film  zeigen  ", "Ein  aufgenommener  Film  kann  ausgewählt  und  gezeigt  werden."},
    {&shell::filmMenu, 4, "---------------", ""},
    {&shell::filmMenu, 5, " Film  löschen ", "Die  Dateien  zu  einem  Film  werden  gelöscht."},
    {&shell::filmMenu, 6, "---------------", ""},
    {&shell::filmMenu, 7, " Lauf / Halt   ", "Die  Feldlinien  laufen  von  selbst  weiter  -  Halt  mit  der  Leertaste."},
    {&shell::stepsMenu, 1, "    + Zeitschritt ", " Die Berechnung führt einen Zeitschritt weiter (z.B. 1/20 der Periodendauer)."},
    {&shell::stepsMenu, 2, "    - Zeitschritt ", " Die Berechnung ermöglicht die Rückdatierung um einen Zeitschritt. "},
    {&shell::stepsMenu, 3, "------------------------", " "},
  };
  // clang-format on
  for (const EntryText& e : table) ExpectEntry(e);

  for (int n = 1; n <= 7; ++n) {
    const std::string number = std::to_string(10 * n);
    const std::string text = " " + number + " Schritte pro Periode";
    const std::string description =
        "    Pro  Periode  werden  " + number + "  Momentaufnahmen  gezeigt. ";
    ExpectEntry({&shell::stepsMenu, n + 3, text.c_str(), description.c_str()});
  }
  const char* lengthTexts[] = {
      "10 Bilder pro Periode", "  20    \" ", "  30    \" ", "  40    \" ", "  50    \" ",
      "  60    \" ",           "  70    \" ", "  80    \" ", "  90    \" ", " 100  Bilder   "};
  for (int n = 1; n <= 10; ++n) {
    ExpectEntry(
        {&film::filmLengthMenu, n, lengthTexts[n - 1], "Zahl   der   Bilder   pro   Periode."});
  }
  ExpectEntry({&film::filmListMenu, 1, "^^^  LADEN  ^^^  ", ""});
  for (int n = 2; n <= 9; ++n) {
    ExpectEntry({&film::filmListMenu, n, "              ",
                 "             Auswählen   -   Laden mit Return oder linker Maustaste    "});
  }
  ExpectEntry({&film::filmListMenu, 10, "vvv         vvv  ", ""});
}

TEST_F(MenuTest, MenusStandBelowTheirTitles) {
  // The bar lays its titles out from the left, the blank seventh one flush right.
  const auto& left = ui::menuBar.left;
  EXPECT_EQ(left[1], 0);
  EXPECT_EQ(left[2], 73);
  EXPECT_EQ(left[6], 469);
  EXPECT_EQ(left[7], 639 - 9);
  struct Place {
    const ui::PullDownMenu* menu;
    int x1, y1, count;
  };
  const Place places[] = {
      {&shell::fileMenu, left[1] + 2, 19, 3},    {&shell::serviceMenu, left[2] - 15, 19, 9},
      {&shell::rangeMenu, left[3] - 10, 19, 4},  {&shell::viewMenu, left[4] - 10, 19, 7},
      {&shell::filmMenu, left[5] - 10, 19, 7},   {&film::filmLengthMenu, left[5] - 10, 37, 10},
      {&shell::stepsMenu, left[6] - 50, 19, 10}, {&film::filmListMenu, 100, 100, 10},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.menu->x1, p.x1) << p.menu->titles[1];
    EXPECT_EQ(p.menu->y1, p.y1) << p.menu->titles[1];
    EXPECT_EQ(p.menu->count, p.count) << p.menu->titles[1];
  }
  EXPECT_EQ(ui::menuBar.count, 7);
  EXPECT_EQ(shell::stepsMenuItem, 5);
}

// The Anzeige commands change entries 1, 3 and 5 in place, with the padded descriptions, and
// the Service menu follows the 3-D switch.
TEST_F(MenuTest, SwitchingEntriesNameWhatTheyWillDo) {
  const char* const off3D = " 3D - Darstellung";
  const char* const on3D = " 2D - Darstellung";
  const char* const padded3D =
      "       Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer ).";
  const char* const padded2D =
      "       Eine  2D-Darstellung  wird berechnet  ( Zeitaufwand geringer ).";
  const char* const flowOn = "Energieströme zeigen";
  const char* const flowOnText =
      "Richtungen des Poynting-Vektors werden gezeigt (Farbänderung: halber Betrag).";
  const char* const flowOff = "keine Energieströme";
  const char* const flowOffText = "Die Richtungen des Poynting-Vektors werden nicht angezeigt.";
  struct Case {
    std::vector<int> entries;  // chosen in the Anzeige menu, in order
    bool show3D, showCurves, showEnergyFlow;
    int linesPerGroup, lineSpacing, serviceCount;
    EntryText entry1, entry3, entry5;
  };
  const EntryText curvesAsBuilt{
      &shell::viewMenu, 3, "E(t,x,y=0), H(t,x,y=0)",
      "Die  E(t,x,y=0) - Kurve  und die  H(t,x,y=0) - Kurve  werden ebenfalls gezeigt."};
  const EntryText flowAsBuilt{&shell::viewMenu, 5, flowOn, flowOnText};
  const Case cases[] = {
      {{1},
       true,
       false,
       false,
       6,
       12,
       3,
       {&shell::viewMenu, 1, on3D, padded2D},
       curvesAsBuilt,
       flowAsBuilt},
      {{1, 1},
       false,
       false,
       false,
       6,
       12,
       9,
       {&shell::viewMenu, 1, off3D, padded3D},
       curvesAsBuilt,
       flowAsBuilt},
      {{5},
       false,
       false,
       true,
       1,
       36,
       9,
       {&shell::viewMenu, 1, off3D, padded3D},
       curvesAsBuilt,
       {&shell::viewMenu, 5, flowOff, flowOffText}},
      {{5, 1},
       true,
       false,
       false,
       6,
       12,
       3,
       {&shell::viewMenu, 1, on3D, padded2D},
       curvesAsBuilt,
       flowAsBuilt},
      {{1, 5},
       false,
       false,
       true,
       1,
       36,
       9,
       {&shell::viewMenu, 1, off3D, padded3D},
       curvesAsBuilt,
       {&shell::viewMenu, 5, flowOff, flowOffText}},
      {{3},
       false,
       true,
       false,
       6,
       12,
       9,
       {&shell::viewMenu, 1, off3D,
        "Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer )."},
       {&shell::viewMenu, 3, "kein E- u. H-Diagramm",
        "               Es  werden  nur  die  E-Linien  gezeigt.       "},
       flowAsBuilt},
      {{3, 3},
       false,
       false,
       false,
       6,
       12,
       9,
       {&shell::viewMenu, 1, off3D,
        "Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer )."},
       {&shell::viewMenu, 3, "E(t,x,y=0), H(t,x,y=0)",
        "Die  E(t,x,y=0) - Kurve  und die  H(t,x,y=0) - Kurve  werden ebenfalls gezeigt."},
       flowAsBuilt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.entries));
    TearDown();
    SetUp();
    for (int entry : c.entries) Choose(4, entry);
    EXPECT_EQ(state::settings.show3D, c.show3D);
    EXPECT_EQ(state::settings.showCurves, c.showCurves);
    EXPECT_EQ(state::settings.showEnergyFlow, c.showEnergyFlow);
    EXPECT_EQ(state::settings.linesPerGroup, c.linesPerGroup);
    EXPECT_EQ(state::settings.lineSpacing, c.lineSpacing);
    EXPECT_EQ(shell::serviceMenu.count, c.serviceCount);
    EXPECT_EQ(shell::serviceMenu.titles[1],
              Cp437(c.serviceCount == 3 ? "    Mono / Color " : "      Mono / Color "));
    ExpectEntry(c.entry1);
    ExpectEntry(c.entry3);
    ExpectEntry(c.entry5);
    EXPECT_EQ(state::loop.uiState, state::LoopState::idle);
  }
}

// Every description is shown whole in the 79 columns of the status line, also after each
// switch of the Anzeige menu has been turned both ways.
TEST_F(MenuTest, EveryDescriptionFitsTheStatusLine) {
  auto expectFit = [](const ui::MenuBase& menu, const char* name) {
    for (std::size_t i = 1; i <= menu.count; ++i) {
      EXPECT_LE(menu.descriptions[i].size(), 79u)
          << name << " entry " << i << ": " << platform::Utf8(menu.descriptions[i]);
    }
  };
  for (int round = 0; round < 2; ++round) {
    expectFit(ui::menuBar, "bar");
    expectFit(shell::fileMenu, "Datei");
    expectFit(shell::serviceMenu, "Service");
    expectFit(shell::rangeMenu, "Bildbereich");
    expectFit(shell::viewMenu, "Anzeige");
    expectFit(shell::filmMenu, "Film");
    expectFit(shell::stepsMenu, "Rechnung");
    expectFit(shell::filmLengthMenu, "Filmlänge");
    expectFit(shell::filmListMenu, "Filmliste");
    for (int entry : {3, 5, 7}) Choose(4, entry);
  }
}

TEST_F(MenuTest, BackFromThreeDimensionsTheGridStaysOff) {
  Choose(4, 1);
  EXPECT_FALSE(state::settings.gridVisible);
  Choose(4, 1);
  EXPECT_FALSE(state::settings.gridVisible);
  EXPECT_EQ(field::gridDrawn, 0);
  Choose(2, 7);
  EXPECT_TRUE(state::settings.gridVisible);
  EXPECT_EQ(field::gridDrawn, 1);
}

TEST_F(MenuTest, ColourSetChangeKeepsSwitchTextsAndTheStepsMark) {
  Choose(4, 5);
  Choose(6, 7);  // " 40 Schritte pro Periode"
  Choose(2, 1);
  EXPECT_TRUE(state::settings.monoDisplay);
  EXPECT_EQ(ui::colours.fieldLineColour1, platform::GetMaxColor());
  ExpectEntry({&shell::viewMenu, 5, "keine Energieströme",
               "Die Richtungen des Poynting-Vektors werden nicht angezeigt."});
  EXPECT_EQ(shell::stepsMenuItem, 7);
  // The pointer is put back onto the Service title.
  ui::ReadMouse();
  EXPECT_EQ(ui::mouseX, ui::menuBar.left[2] + 15);
  EXPECT_EQ(ui::mouseY, 3);
}

// A new number of steps per period takes effect with the next step; the picture, with the
// extra line in it, stays as it is.
TEST_F(MenuTest, StepsPerPeriodApplyFromTheNextStep) {
  field::AddLineThrough(-219, 140);
  const std::size_t lines = field::pictureLines.lines.size();
  EXPECT_EQ(ui::menuBar.label, "t=0/20 T");
  Choose(6, 8);
  EXPECT_EQ(state::settings.timeStep, 1.92e-8L);
  EXPECT_EQ(shell::stepsMenuItem, 8);
  // The bar's right end names the instant in the steps now in force.
  EXPECT_EQ(ui::menuBar.label, "t=0/50 T");
  Choose(6, 5);
  EXPECT_EQ(shell::stepsMenu.previousMark, 8);
  EXPECT_EQ(state::settings.timeStep, 4.8e-8L);
  EXPECT_EQ(shell::stepsMenuItem, 5);
  EXPECT_EQ(field::pictureLines.lines.size(), lines);
  EXPECT_EQ(state::settings.simTime, 0.0L);
  Choose(6, 1);
  EXPECT_EQ(state::settings.simTime, 4.8e-8L);
  EXPECT_EQ(ui::menuBar.label, "t=1/20 T");
  ui::ReadMouse();
  EXPECT_EQ(ui::mouseX, ui::menuBar.left[6] + 30);
  EXPECT_EQ(ui::mouseY, 10);
  Choose(6, 10);
  EXPECT_EQ(state::settings.timeStep, state::kPeriod / 70);
  EXPECT_EQ(ui::menuBar.label, "t=3,5/70T");
}

TEST_F(MenuTest, DeleteLastLineRemovesTheExtraLine) {
  const std::size_t lines = field::pictureLines.lines.size();
  field::AddLineThrough(-219, 140);
  ASSERT_EQ(field::pictureLines.lines.size(), lines + 1);
  Choose(2, 5);
  EXPECT_EQ(field::pictureLines.lines.size(), lines);
}

// A menu that cannot be shown for lack of memory chooses nothing: the answer of its last
// opening does not run again.
TEST_F(MenuTest, MenuWithoutMemoryRunsNoCommand) {
  shell::serviceMenu.result = 1;
  shell::fileMenu.result = 3;
  platform::SetMaxAvail(100);
  shell::RunMenu(2);
  EXPECT_FALSE(state::settings.monoDisplay);
  EXPECT_NO_THROW(shell::RunMenu(1));
  ASSERT_GE(backend.tones.size(), 3u);
  EXPECT_EQ(backend.tones[0].hz, 0);
  EXPECT_EQ(backend.tones[1].hz, 220);
}

TEST_F(MenuTest, StopEndsTheProgramInTextMode) {
  try {
    Choose(1, 3);
    FAIL() << "the program went on";
  } catch (const platform::ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 0);
  }
  EXPECT_FALSE(platform::GraphicsActive());
  EXPECT_FALSE(ui::mouseVisible);
}

}  // namespace
}  // namespace shelltest
