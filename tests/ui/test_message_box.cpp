/*
 * Plays scripted keys, pointer moves and button presses into the message box and the file list,
 * then checks the returned text, the screen and the keyboard queue. Events are queued before the
 * call under test, because that call blocks and takes them one by one as it polls; a Call event
 * looks at the screen or the menu from inside that wait. The file list tests add a temporary
 * directory and a ten-row menu whose rows 2 to 9 receive the names.
 */
#include <filesystem>
#include <fstream>

#include "machine/files.h"
#include "menu_fixture.h"
#include "ui/message_box.h"

namespace {

using namespace uitest;

// The width is the text plus 40 pixels: 30 characters of 8 pixels give 240, so the box spans 280,
// from 100 to 380. The odd viewport shows that the box uses absolute coordinates and puts the
// caller's viewport back. The closing key is left for the caller to read.
TEST_F(UiTest, MessageBoxSizeFollowsTheTextAndAKeyStaysWaiting) {
  PaintPattern();
  const Snapshot before = TakeSnapshot();
  platform::SetViewPort(10, 20, 300, 400, false);
  ui::PopupBox box;
  bool drawn = false;
  backend.Script({Call([&] {
                    // White box with black frame and text at (100, 100) - (380, 160).
                    drawn = ScreenPixel(100, 100) == 0 && ScreenPixel(380, 160) == 0 &&
                            ScreenPixel(101, 101) == 15 && ScreenPixel(379, 159) == 15 &&
                            CountColour(120, 120, 360, 127, 0) > 100 &&
                            CountColour(120, 145, 224, 152, 0) > 50;
                  }),
                  Key('x')});
  ui::MessageBox(100, 100, 0, platform::GetMaxColor(), std::string(30, 'M'), box);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(box.x1, 100);
  EXPECT_EQ(box.y1, 100);
  EXPECT_EQ(box.x2, 380);
  EXPECT_EQ(box.y2, 160);
  EXPECT_EQ(box.width, 280);
  EXPECT_EQ(platform::KeysWaiting(), 1);
  EXPECT_EQ(platform::ReadKey(), 'x');
  EXPECT_TRUE(SameScreen(before));
  ExpectViewport(10, 20, 300, 400, false);
}

TEST_F(UiTest, MessageBoxWaitsOutTheOpeningPressAndCloseOnTheNext) {
  platform::FeedPointerButtons(1);  // the press that led to the message
  platform::PushKey('a');           // typed ahead: dropped
  ui::PopupBox box;
  // Gap 0 adds no idle polls between these events. A box that took the held button or the typed
  // 'a' as its answer would return early and leave events in the queue, which the empty check
  // below would catch.
  backend.Script({Idle(50), Buttons(0), Idle(50), Buttons(2)}, 0);
  ui::MessageBox(100, 100, 0, 15, "Speicherfehler", box);
  EXPECT_TRUE(backend.events.empty());
  EXPECT_EQ(platform::KeysWaiting(), 0);
  EXPECT_EQ(ui::ButtonState(), 2);  // the press is still down
}

TEST_F(UiTest, MessageBoxWithoutMemoryStaysOnTheScreen) {
  const Snapshot before = TakeSnapshot();
  // Too little for the image under the box, so the background cannot be saved and the box cannot
  // be taken away again.
  platform::SetMaxAvail(100);
  ui::PopupBox box;
  backend.Script({Key(platform::key::Enter)});
  ui::MessageBox(100, 100, 0, 15, "Nachricht", box);
  EXPECT_TRUE(box.saveFailed);
  EXPECT_EQ(backend.tones.size(), 5u);
  EXPECT_FALSE(SameScreen(before));
  EXPECT_EQ(ScreenPixel(101, 101), 15);
}

class FileListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The test name keeps the directories of different tests apart, and removing the directory
    // first clears what an aborted run left behind.
    dir = std::filesystem::temp_directory_path() /
          ("orv_ui_list_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::SetFileRoot(dir.string());
    // Titles are counted from 1: the heading is row 1, the eight blank entries are rows 2 to 9 and
    // the footer is row 10.
    std::vector<ui::MenuItem> items{{C("^^^  LADEN  ^^^  "), ""}};
    for (int r = 2; r <= 9; ++r)
      items.push_back(
          {std::string(14, ' '),
           C("             Auswählen   -   Laden mit Return oder linker Maustaste    ")});
    items.push_back({C("vvv         vvv  "), ""});
    BuildPullDown(menu, 100, 100, items);
    PaintPattern();
    // Must come after the pattern is painted, since the tests expect exactly this picture once the
    // list has closed.
    before = TakeSnapshot();
  }
  void TearDown() override {
    UiTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Two digits keep alphabetical and numerical order the same up to 99, so the expected names can
  // be worked out from the row.
  void MakeFiles(int n) {
    for (int i = 1; i <= n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d.FLM", i);
      std::ofstream(dir / name) << "x";
    }
  }
  // The string passed to FileList is both input and output: it goes in as the search pattern and
  // comes back as the chosen name, or empty if none was chosen.
  std::string Choose(std::vector<Event> script) {
    for (const Event& e : script) backend.Script({e}, 5);
    std::string name = "*.flm";
    ui::FileList(name, 255, menu);
    return name;
  }
  std::filesystem::path dir;
  ui::PullDownMenu menu;
  Snapshot before;
};

std::vector<Event> Repeat(int n, uint8_t arrow) { return std::vector<Event>(n, Ext(arrow)); }

std::vector<Event> Then(std::vector<Event> a, const std::vector<Event>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(FileListTest, ScrollsThroughTwelveNamesAndStopsAtBothEnds) {
  MakeFiles(12);
  struct Case {
    std::vector<Event> script;
    std::string name;
  };
  const uint8_t down = platform::key::Down, up = platform::key::Up;
  const Event enter = Key(platform::key::Enter);
  // The choice starts on row 2, so seven steps down reach row 9 and each further step scrolls by
  // one name. Twelve names in eight rows allow four scrolls. The cases share one menu, so each
  // also shows that nothing is left over from the scrolling before it.
  const std::vector<Case> cases{
      {{enter}, "F01.FLM"},
      // Down to row 9, then four scrolls show names 5 to 12, and further ones do nothing.
      {Then(Repeat(7 + 10, down), {enter}), "F12.FLM"},
      {Then(Repeat(7 + 4, down), {Ext(up), enter}), "F11.FLM"},
      // Names 3 to 10 shown, row 5 chosen: names[6].
      {Then(Then(Repeat(7 + 2, down), Repeat(4, up)), {enter}), "F06.FLM"},
      // Down to the end, then up beyond the top again: names 1 to 8.
      {Then(Then(Repeat(7 + 6, down), Repeat(7 + 8, up)), {enter}), "F01.FLM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Choose(c.script), c.name);
    EXPECT_TRUE(SameScreen(before, kAboveStatusLine));
  }
}

TEST_F(FileListTest, ScrolledNamesAreShownInTheRows) {
  MakeFiles(12);
  std::string row2, row9;
  // Twelve steps: seven to row 9, four scrolls, and one that has no effect.
  std::vector<Event> script = Repeat(7 + 5, platform::key::Down);
  script.push_back(Call([&] {
    row2 = menu.titles[2];
    row9 = menu.titles[9];
  }));
  script.push_back(Key(platform::key::Enter));
  EXPECT_EQ(Choose(script), "F12.FLM");
  EXPECT_EQ(row2, "F05.FLM");
  EXPECT_EQ(row9, "F12.FLM");
}

TEST_F(FileListTest, EscapeLeavingAndEmptyRowsGiveAnEmptyName) {
  MakeFiles(3);
  EXPECT_EQ(Choose({Key(platform::key::Esc)}), "");
  EXPECT_EQ(Choose({Move(50, 50)}), "");
  EXPECT_EQ(Choose({Ext(platform::key::Down), Ext(platform::key::Down), Ext(platform::key::Down),
                    Key(platform::key::Enter)}),
            "");  // row 5 holds no name
  // Rows are 16 pixels high from y = 100, so y = 143 lies in row 3, which holds the second name.
  EXPECT_EQ(Choose({Move(150, 100 + 16 * 3 - 5), Buttons(1), Idle(20), Buttons(0)}), "F02.FLM");
  EXPECT_TRUE(SameScreen(before, kAboveStatusLine));
}

TEST_F(FileListTest, NoMatchOpensEmptyRows) {
  std::string rows;
  // The rows were built with fourteen blanks each; empty titles show that the list replaced them
  // even without a match.
  EXPECT_EQ(
      Choose({Call([&] { rows = menu.titles[2] + menu.titles[9]; }), Key(platform::key::Enter)}),
      "");
  EXPECT_EQ(rows, "");
}

TEST_F(FileListTest, NameIsPrefixedAndCutToTheCapacity) {
  MakeFiles(1);
  backend.Script({Key(platform::key::Enter)});
  std::string name = "*.flm";
  // The capacity includes the prefix: "abF01.FLM" has nine characters and is cut to the first six.
  ui::FileList(name, 6, menu, "ab");
  EXPECT_EQ(name, "abF01.");
}

TEST_F(FileListTest, WithoutMemoryThePatternComesBack) {
  MakeFiles(2);
  // One byte short of the menu image. The call returns without any input, and the unchanged
  // pattern tells this failure apart from a cancelled choice, which gives an empty name.
  platform::SetMaxAvail(static_cast<int32_t>(menu.imageSize) - 1);
  std::string name = "*.flm";
  ui::FileList(name, 255, menu);
  EXPECT_EQ(name, "*.flm");
  EXPECT_EQ(backend.tones.size(), 5u);
  EXPECT_EQ(backend.NowMs(), 2600u);
}

}  // namespace
