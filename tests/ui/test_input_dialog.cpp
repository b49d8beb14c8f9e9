/*
 * Drives the modal text prompt with scripted keys and pointer events and checks the answer, the
 * pixels while it is open and what it leaves behind. The fixture paints a pattern and takes a
 * snapshot of it; Ask then queues the whole script, opens the dialog and returns its answer.
 * Checks on the open dialog have to run inside the script as Call events, since InputDialog
 * returns only once it is answered or refused. A cancelled dialog is recognised by
 * ui::EscString().
 */
#include "menu_fixture.h"
#include "ui/input_dialog.h"

namespace {

using namespace uitest;

// The film-name dialog at (100, 120): 232 x 60, field at (184, 154), ESC button 120..153,
// OK button 279..312, both on rows 151..163.
class InputDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), false);
    // On a blank screen a dialog that failed to restore its background could go unnoticed, so the
    // snapshot is taken over a pattern.
    PaintPattern();
    before = TakeSnapshot();
  }
  std::string Ask(std::vector<Event> script, const std::string& initial = "Test") {
    for (const Event& e : script) backend.Script({e}, 20);
    // A value that no test expects, so a dialog that never writes its result fails the comparison.
    std::string result = "unset";
    ui::InputDialog(result, 100, 120, 1, 15, C("Bitte Dateinamen angeben"), 8, filmNames, initial);
    return result;
  }
  // Rows 154..159 of field cell n (1-based), above the cursor bar.
  std::vector<int> Cell(int n) {
    // Cells are 8 pixels wide, so cell 4 starts at x = 184 + 24 = 208; the result holds 6 rows of
    // 8, 48 pixels, row by row.
    std::vector<int> px;
    for (int y = 154; y <= 159; ++y)
      for (int x = 184 + 8 * (n - 1); x < 184 + 8 * n; ++x) px.push_back(ScreenPixel(x, y));
    return px;
  }
  // The range 91 to 96 closes the gap between 'Z' and 'a', which lets characters such as '[', '_'
  // and '`' into a name.
  const ui::CharSet filmNames = ui::MakeCharSet({{'0', '9'}, {'A', 'Z'}, {91, 96}, {'a', 'z'}});
  Snapshot before;
};

TEST_F(InputDialogTest, TheFilmPromptGivesA232By60Box) {
  bool box = false, frame = false, outside = false;
  std::string got = Ask({Call([&] {
                           box = ScreenPixel(100, 120) == 15 && ScreenPixel(332, 180) == 15 &&
                                 ScreenPixel(104, 124) == 15;
                           frame = ScreenPixel(102, 122) == 1 && ScreenPixel(103, 123) == 1 &&
                                   ScreenPixel(330, 178) == 1 && ScreenPixel(329, 177) == 1;
                           outside = ScreenPixel(333, 181) == PixelOf(before, 333, 181) &&
                                     ScreenPixel(99, 119) == PixelOf(before, 99, 119);
                           // The pointer is read while the dialog is open, to show that the dialog
                           // itself puts it on OK; the first case of the Buttons test relies on
                           // that and clicks without moving.
                           const platform::PointerState p = platform::CurrentPointer();
                           EXPECT_EQ(p.x, 307);  // on the OK button
                           EXPECT_EQ(p.y, 158);
                         }),
                         Key(platform::key::Enter)});
  EXPECT_TRUE(box);
  EXPECT_TRUE(frame);
  EXPECT_TRUE(outside);
  EXPECT_EQ(got, "Test");
  EXPECT_TRUE(SameScreen(before));
}

TEST_F(InputDialogTest, EditingKeys) {
  const uint8_t bs = platform::key::Backspace, enter = platform::key::Enter;
  struct Case {
    const char* name;
    std::string initial;
    std::string keys;
    std::string answer;
  };
  const std::vector<Case> cases{
      {"accept proposal", "Test", {char(enter)}, "Test"},
      {"full field replaces the last", "", "ABCDEFGHI\r", "ABCDEFGI"},
      {"backspace", "Test", "\b\b\r", "Te"},
      {"backspace on empty", "", "\b\bA\r", "A"},
      {"empty accepted is cancel", "", "\r", ui::EscString()},
      {"all deleted is cancel", "ab", "\b\b\r", ui::EscString()},
      {"keys outside the set", "Test", "!. \xE4-\r", "Test"},
      {"escape cancels", "Test", "xy\x1B", ui::EscString()},
      {"digits and brackets", "", "9[_`\r", "9[_`"},
  };
  for (const Case& c : cases) {
    std::vector<Event> script;
    // The cast keeps codes above 127, such as 0xE4, positive where char is signed.
    for (char k : c.keys) script.push_back(Key(static_cast<uint8_t>(k)));
    EXPECT_EQ(Ask(script, c.initial), c.answer) << c.name;
    EXPECT_TRUE(SameScreen(before)) << c.name;
  }
  (void)bs;
}

// The X lands at the end of the text; had Left moved a cursor, the answer would be "TesXt".
TEST_F(InputDialogTest, ExtendedKeysAreIgnored) {
  EXPECT_EQ(
      Ask({Ext(platform::key::Left), Ext(platform::key::F1), Key('X'), Key(platform::key::Enter)}),
      "TestX");
}

TEST_F(InputDialogTest, TheReplacedCharacterShowsInTheLastCell) {
  std::vector<int> last, reference;
  std::vector<Event> script;
  for (char k : std::string("ABCDEFGHI")) script.push_back(Key(static_cast<uint8_t>(k)));
  // Taken after the ninth key and before Enter, while cell 8 is still on the screen.
  script.push_back(Call([&] { last = Cell(8); }));
  script.push_back(Key(platform::key::Enter));
  EXPECT_EQ(Ask(script, ""), "ABCDEFGI");
  // The same cell drawn afresh: an "I" in the text colour on the field colour.
  platform::SetColor(1);
  // The dialog has closed and the pattern is back, so a full block first paints the whole cell in
  // the field colour; the letter alone would leave the pattern around it.
  platform::OutTextXY(184 + 56, 154, std::string(1, '\xDB'));
  platform::SetColor(15);
  platform::OutTextXY(184 + 56, 154, "I");
  reference = Cell(8);
  EXPECT_EQ(last, reference);
}

TEST_F(InputDialogTest, BackspaceBlanksTheCellOnTheScreen) {
  std::vector<int> cell;
  EXPECT_EQ(Ask({Key(platform::key::Backspace), Call([&] { cell = Cell(4); }),
                 Key(platform::key::Enter)}),
            "Tes");
  // All 6 * 8 = 48 pixels of the fourth cell have the field colour 1, so nothing of the deleted
  // "t" is left.
  EXPECT_EQ(cell, std::vector<int>(48, 1));
}

TEST_F(InputDialogTest, Buttons) {
  struct Case {
    const char* name;
    std::vector<Event> script;
    std::string answer;
  };
  // Clicks that miss both buttons must leave the dialog open, which the key presses after them
  // prove. A press on row 153 over ESC cancels, while one on row 152 over OK does nothing and the
  // "x" is still typed.
  const std::vector<Case> cases{
      {"OK where the pointer starts", {Buttons(1), Buttons(0)}, "Test"},
      {"OK after typing", {Key('1'), Move(290, 160), Buttons(1), Buttons(0)}, "Test1"},
      {"ESC with text", {Key('1'), Move(130, 153), Buttons(1), Buttons(0)}, ui::EscString()},
      {"beside the buttons",
       {Move(200, 140), Buttons(1), Idle(3000), Buttons(0), Key(platform::key::Enter)},
       "Test"},
      {"just above the OK row",
       {Move(290, 152), Buttons(1), Buttons(0), Key('x'), Key(platform::key::Enter)},
       "Testx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(c.script), c.answer) << c.name;
    // Sets the buttons to released, so that no press is carried over into the next case.
    platform::FeedPointerButtons(0);
    EXPECT_TRUE(SameScreen(before)) << c.name;
  }
}

TEST_F(InputDialogTest, SettingsComeBackAsTheyWere) {
  platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 2);
  platform::SetLineStyle(platform::DottedLn, 0, platform::ThickWidth);
  platform::SetFillStyle(platform::HatchFill, 5);
  platform::SetColor(9);
  EXPECT_EQ(Ask({Key(platform::key::Enter)}), "Test");
  platform::TextSettingsType ts{};
  platform::LineSettingsType ls{};
  platform::FillSettingsType fs{};
  platform::GetTextSettings(ts);
  platform::GetLineSettings(ls);
  platform::GetFillSettings(fs);
  EXPECT_EQ(ts.charSize, 2);
  EXPECT_EQ(ls.lineStyle, platform::DottedLn);
  EXPECT_EQ(ls.thickness, platform::ThickWidth);
  EXPECT_EQ(fs.pattern, platform::HatchFill);
  EXPECT_EQ(fs.colour, 5);
  EXPECT_EQ(platform::GetColor(), 9);
  EXPECT_TRUE(SameScreen(before));
}

// The script is empty: when the memory for the background is refused, the dialog has to return
// without waiting for input, after its five tones.
TEST_F(InputDialogTest, WithoutMemoryTheDialogCountsAsCancelled) {
  platform::SetMaxAvail(1000);
  EXPECT_EQ(Ask({}), ui::EscString());
  EXPECT_EQ(backend.tones.size(), 5u);
  EXPECT_TRUE(SameScreen(before));
}

}  // namespace
