/*
 * Checks the menu bar and the pull-down menus: layout, hit tests, highlights, tracking with keys
 * and pointer, captions and the JSON dump. The layout tests only build a menu and read its fields,
 * and the hit tests set ui::terminal.mouseX and mouseY directly. The tracking tests queue their
 * events first, since TrackMenuBar and OpenPullDown run until the user chooses or leaves. They
 * then compare the return value, the result field and the screen with a snapshot taken earlier.
 * Titles, items and marks are counted from 1, and a result of 0 means that nothing was chosen.
 */
#include "formats/json.h"
#include "menu_fixture.h"
#include "ui/ui_dump.h"

namespace {

using namespace uitest;

TEST_F(UiTest, BarLaysOutTitlesWithTheLastFlushRight) {
  ui::MenuBar bar;
  BuildBar(bar);
  EXPECT_EQ(bar.count, 7);
  // A title takes 8 pixels per character and the next one starts a column further on: "   Datei "
  // has 9 characters and covers 0 to 72, so title 2 starts at 73. The last title is set against
  // the right edge, 638 - 8 = 630. Slot 0 holds -1 and the slots after the last title hold 5000,
  // both outside the bar.
  const std::array<int16_t, 12> left{-1, 0, 73, 162, 283, 380, 469, 630, 5000, 5000, 5000, 5000};
  const std::array<int16_t, 12> right{-1, 72, 161, 282, 379, 468, 565, 638, 5000, 5000, 5000, 5000};
  EXPECT_EQ(bar.left, left);
  EXPECT_EQ(bar.right, right);
  EXPECT_EQ(bar.x1, 1);
  EXPECT_EQ(bar.y1, 1);
  EXPECT_EQ(bar.x2, 638);
  EXPECT_EQ(bar.y2, 16);
  EXPECT_EQ(bar.width, 637);
  EXPECT_EQ(bar.imageSize, 0u);
  EXPECT_EQ(bar.captionImageSize, 0u);
  EXPECT_EQ(bar.descY1, 463);
  EXPECT_EQ(bar.descX2, 638);
  EXPECT_EQ(bar.screenWidth, 639);
}

TEST_F(UiTest, BarHitZonesCoverEveryColumn) {
  ui::MenuBar bar;
  BuildBar(bar);
  // Column -> title; the gap before the last title belongs to it.
  const std::vector<std::pair<uint16_t, int16_t>> cases{{0, 1},   {72, 1},  {73, 2},  {161, 2},
                                                        {162, 3}, {379, 4}, {380, 5}, {469, 6},
                                                        {565, 6}, {566, 7}, {629, 7}, {639, 7}};
  for (auto [x, title] : cases) {
    // No title has the number 0, so a column that hits nothing would show.
    int16_t i = 0;
    ui::terminal.mouseX = x;
    ui::HitTestBar(bar, i);
    EXPECT_EQ(i, title) << "column " << x;
  }
}

TEST_F(UiTest, MenuBaseCountsUpToTheFirstEmptyTitleAndCutsTexts) {
  ui::PullDownMenu menu;
  // The text is one character longer than the limit of 80, so the cut takes just the full stop and
  // leaves the closing bracket at the end.
  const std::string longDescription =
      C("Die Richtungen des Pointing-Vektors werden gezeigt (Farbänderung: halber Betrag).");
  ASSERT_EQ(longDescription.size(), 81u);
  BuildPullDown(menu, 50, 19,
                {{"", "first"}, {std::string(35, 'x'), longDescription}, {"", ""}, {"later", ""}});
  EXPECT_EQ(menu.count, 2);  // title 1 counts even when empty; "later" is not reached
  EXPECT_EQ(menu.titles[2], std::string(30, 'x'));
  EXPECT_EQ(menu.descriptions[2], longDescription.substr(0, 80));
  EXPECT_EQ(menu.descriptions[2].back(), ')');
  // The width follows the cut title of 30 characters, not the 35 that were passed in.
  EXPECT_EQ(menu.width, 8 * 30 + 15);
  EXPECT_EQ(menu.result, 0);

  ui::PullDownMenu full;
  // One item more than a menu holds; the eleventh is dropped.
  std::vector<ui::MenuItem> eleven(11, ui::MenuItem{"abc", "d"});
  BuildPullDown(full, 0, 19, eleven);
  EXPECT_EQ(full.count, 10);
}

TEST_F(UiTest, PullDownGeometryFollowsItsItems) {
  ui::PullDownMenu menu;
  BuildPullDown(menu, 152, 19, RangeItems());
  EXPECT_EQ(menu.count, 4);
  // The longest title has 17 characters, so x2 = 152 + 136 + 15 = 303. The height is 16 rows per
  // item and 6 more: 4 * 16 + 6 = 70.
  EXPECT_EQ(menu.x2, 152 + 8 * 17 + 15);
  EXPECT_EQ(menu.y2, 19 + 70);
  EXPECT_EQ(menu.imageSize, platform::ImageSize(152, 19, menu.x2, 89));
  // The caption strip is measured over rows 0 to 21, whatever the height of the menu.
  EXPECT_EQ(menu.captionImageSize, platform::ImageSize(152, 0, menu.x2, 21));
  EXPECT_EQ(menu.marks, (std::array<uint8_t, 4>{}));
}

TEST_F(UiTest, MenuHitTestBandsAndMargins) {
  ui::PullDownMenu menu;
  BuildPullDown(menu, 100, 19, RangeItems());  // x2 = 251, y2 = 89
  struct Case {
    uint16_t x, y;
    int16_t item;
    bool leaves;
  };
  // Item n answers on 15 rows from 19 + 16 * (n - 1) + 3, so item 1 has 22 to 36, row 37 belongs
  // to none and item 2 starts at 38. The pointer may stray a little without leaving: one column to
  // either side (99 and 252), 8 rows above the top (11) and 9 below the bottom (98).
  const std::vector<Case> cases{
      {150, 21, 9, false}, {150, 22, 1, false}, {150, 36, 1, false}, {150, 37, 9, false},
      {150, 38, 2, false}, {150, 84, 4, false}, {150, 88, 9, false},  // between and below bands
      {99, 88, 9, false},  {98, 88, 9, true},   {252, 88, 9, false}, {253, 88, 9, true},
      {150, 11, 9, false}, {150, 10, 9, true},  {150, 98, 9, false}, {150, 99, 9, true}};
  for (const Case& c : cases) {
    // The 9 stands for "not touched": outside the bands HitTestMenu must leave the number as it
    // was.
    int16_t i = 9;
    ui::terminal.mouseX = c.x;
    ui::terminal.mouseY = c.y;
    EXPECT_EQ(!ui::HitTestMenu(menu, i), c.leaves) << c.x << "," << c.y;
    EXPECT_EQ(i, c.item) << c.x << "," << c.y;
  }
}

TEST_F(UiTest, HighlightTitleTwiceRestoresTheBarAndKeepsThePointer) {
  ui::MenuBar bar;
  BuildBar(bar);
  ui::DrawMenuBar(bar);
  const Snapshot before = TakeSnapshot();
  // Title 3 covers the bar's columns 162 to 282, so column 200 lies inside it. The bar starts at
  // screen column 1, hence the 1 + in the checks. The highlight is an exclusive-or, which is why a
  // second call takes it off again.
  ui::HighlightTitle(bar, 3);
  EXPECT_FALSE(SameScreen(before));
  // The whole height of the bar is inverted over the title.
  EXPECT_EQ(ScreenPixel(1 + 200, 1), bar.highlightColour ^ bar.paperColour);
  EXPECT_EQ(ScreenPixel(1 + 200, 16), bar.highlightColour ^ bar.paperColour);
  EXPECT_TRUE(platform::CurrentPointer().visible);
  ui::HighlightTitle(bar, 3);
  EXPECT_TRUE(SameScreen(before));
  for (int16_t i : {0, 9, 11}) ui::HighlightTitle(bar, i);  // columns -1 and 5000
  EXPECT_TRUE(SameScreen(before));
  platform::LineSettingsType ls{};
  platform::GetLineSettings(ls);
  EXPECT_EQ(ls.thickness, platform::NormWidth);
}

// The instant at the bar's right end: flush right after the last text title, the first of the
// offered texts that fits, and drawn beneath a highlight that is on without spoiling it.
TEST_F(UiTest, BarLabelStandsFlushRightAndKeepsTheHighlights) {
  ui::MenuBar bar;
  BuildBar(bar);
  ui::DrawMenuBar(bar);
  const Snapshot empty = TakeSnapshot();
  // "Rechnung" and its blanks end at column 565 of the bar; 72 columns are left.
  ui::ShowBarLabel(bar, {"t = 3/20 T", "t=3/20 T"});
  // The first text has 10 characters and needs 80 pixels, more than the 72 that are left; the
  // second has 8 and needs 64.
  EXPECT_EQ(bar.label, "t=3/20 T");
  for (int x = 0; x <= 1 + 565; ++x) {
    for (int y = 0; y < 18; ++y)
      ASSERT_EQ(ScreenPixel(x, y), PixelOf(empty, x, y)) << x << "," << y;
  }
  // Flush right before column 638, the 64 pixels start at 574, and the 8 columns between
  // "Rechnung" and the label stay free.
  EXPECT_GT(CountColour(1 + 574, 5, 1 + 637, 12, bar.entryColour), 30);
  EXPECT_EQ(CountColour(1 + 566, 1, 1 + 573, 16, bar.entryColour), 0);
  const Snapshot labelled = TakeSnapshot();
  // A longer label that does not fit anywhere leaves the place empty.
  ui::ShowBarLabel(bar, {std::string(10, 'x')});
  EXPECT_EQ(bar.label, "");
  EXPECT_TRUE(SameScreen(empty));
  // Drawn while the blank last title's highlight is on: taking it off leaves the label whole.
  ui::ShowBarLabel(bar, {"t=3/20 T"});
  EXPECT_TRUE(SameScreen(labelled));
  // Title 7 covers columns 630 to 638 and so overlaps the end of the label. A label drawn there in
  // its plain colours would turn inverted when the highlight is taken off, so ShowBarLabel has to
  // allow for highlights that are on, also when it replaces one label with another.
  ui::HighlightTitle(bar, 7);
  ui::HighlightTitle(bar, 6);
  ui::ShowBarLabel(bar, {"t=4/20 T"});
  ui::ShowBarLabel(bar, {"t=3/20 T"});
  ui::HighlightTitle(bar, 6);
  ui::HighlightTitle(bar, 7);
  EXPECT_TRUE(SameScreen(labelled));
  // A whole redraw of the bar keeps the label.
  ui::DrawMenuBar(bar);
  EXPECT_TRUE(SameScreen(labelled));
}

TEST_F(UiTest, ShowDescriptionCentresOnTheScreen) {
  ui::MenuBar bar;
  BuildBar(bar);
  ui::ShowDescription(std::string(10, '#'), bar);
  // x = (639 - 80) / 2 = 279 within the status line, which starts at column 1.
  EXPECT_EQ(CountColour(1, 463, 279, 478, bar.inkColour), 0);
  EXPECT_GT(CountColour(280, 467, 280, 474, bar.inkColour), 0);
  // Ten characters are 80 pixels wide, so column 280 + 80 = 360 is the first one free again.
  EXPECT_EQ(CountColour(360, 463, 638, 478, bar.inkColour), 0);
  ui::ShowDescription(std::string(100, '#'), bar);  // wider than the screen: from x = 0
  EXPECT_GT(CountColour(1, 467, 1, 474, bar.inkColour), 0);
}

class BarTracking : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    BuildBar(bar);
    ui::DrawMenuBar(bar);
    clean = TakeSnapshot();
  }
  // The bar area of the screen as it was drawn, for checking that no highlight is left.
  bool BarClean() {
    const Snapshot now = TakeSnapshot();
    // A plane stores 8 pixels per byte, so a row of 640 takes 80 bytes; 18 rows hold the whole
    // bar. The status line is left out because tracking writes the descriptions there.
    const std::size_t barBytes = 80 * 18;
    for (int p = 0; p < 4; ++p)
      if (!std::equal(now[p].begin(), now[p].begin() + barBytes, clean[p].begin())) return false;
    return true;
  }
  ui::MenuBar bar;
  Snapshot clean;
};

TEST_F(BarTracking, ClickOnATitleChoosesIt) {
  backend.Script({Move(20, 5), Move(100, 5), Buttons(1)});
  // Column 100 lies in title 2, which covers 73 to 161.
  EXPECT_EQ(ui::TrackMenuBar(bar), state::LoopState::chosen);
  EXPECT_EQ(bar.result, 2);
  EXPECT_TRUE(BarClean());
}

TEST_F(BarTracking, MovingAcrossShowsEachDescriptionAndLeavingBelowChoosesNothing) {
  bool sawDescription = false;
  backend.Script({Move(20, 5), Move(400, 5), Idle(5), Call([&] {
                    // Title 5's description is centred in the status line; title 5 inverted.
                    sawDescription =
                        CountColour(1, 467, 638, 474, ui::terminal.colours.textColour) > 100;
                    EXPECT_NE(ScreenPixel(1 + 390, 2), ui::terminal.colours.barFillColour);
                    EXPECT_EQ(ScreenPixel(1 + 100, 2), ui::terminal.colours.barFillColour);
                  }),
                  Move(400, 20)});
  // Moving down out of the bar has a return value of its own, leftBar, unlike the Down key, which
  // gives chosen with a result of 0.
  EXPECT_EQ(ui::TrackMenuBar(bar), state::LoopState::leftBar);
  EXPECT_TRUE(sawDescription);
  EXPECT_EQ(bar.result, 0);
  EXPECT_TRUE(BarClean());
}

TEST_F(BarTracking, ArrowKeysStopAtTheEnds) {
  struct Case {
    int x;
    uint8_t arrow;
    int16_t title;
  };
  // From title 1 Left stays on 1 and from title 7 Right stays on 7, without wrapping round; column
  // 100 is title 2, which the arrows leave for 3 or 1.
  for (const Case& c : {Case{20, platform::key::Left, 1}, Case{635, platform::key::Right, 7},
                        Case{100, platform::key::Right, 3}, Case{100, platform::key::Left, 1}}) {
    backend.Script({Move(c.x, 5), Idle(5), Ext(c.arrow), Idle(5), Key(platform::key::Enter)});
    ui::TrackMenuBar(bar);
    EXPECT_EQ(bar.result, c.title) << c.x;
    EXPECT_TRUE(BarClean());
  }
}

TEST_F(BarTracking, DownArrowLeavesWithoutAChoice) {
  backend.Script({Move(100, 5), Idle(5), Ext(platform::key::Down)});
  // The return value chosen does not mean that there is a title: callers have to look at
  // bar.result too.
  EXPECT_EQ(ui::TrackMenuBar(bar), state::LoopState::chosen);
  EXPECT_EQ(bar.result, 0);
  // Brings ui::terminal up to date with the pointer before its row is checked.
  ui::ReadMouse();
  EXPECT_EQ(ui::terminal.mouseY, 7);
  EXPECT_TRUE(BarClean());
}

TEST_F(BarTracking, EscapeLeavesWithoutAChoice) {
  backend.Script({Move(100, 5), Idle(5), Key(platform::key::Esc)});
  EXPECT_EQ(ui::TrackMenuBar(bar), state::LoopState::idle);  // the pointer is still over the bar
  EXPECT_EQ(bar.result, 0);
  EXPECT_TRUE(BarClean());
}

// Opens the wavelength menu over a painted pattern, so that a background not put back shows. Most
// comparisons stop above the status line, where the descriptions are written while the menu is
// open.
class PullDownTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    BuildPullDown(menu, 152, 19, RangeItems());
    PaintPattern();
    before = TakeSnapshot();
  }
  ui::PullDownMenu menu;
  Snapshot before;
};

TEST_F(PullDownTest, ArrowsAndEnterChooseAndTheScreenComesBack) {
  struct Case {
    std::vector<uint8_t> arrows;
    int16_t item;
  };
  // The arrows stop at the first and last item. The cases share one menu, and the last one shows
  // that opening starts at item 1 and not at the earlier choice: the case before leaves mark 4,
  // from where Down, Up, Up would end on 2.
  const std::vector<Case> cases{{{}, 1},
                                {{platform::key::Down, platform::key::Down}, 3},
                                {std::vector<uint8_t>(6, platform::key::Down), 4},
                                {{platform::key::Down, platform::key::Up, platform::key::Up}, 1}};
  for (const Case& c : cases) {
    for (uint8_t a : c.arrows) backend.Script({Ext(a)}, 5);
    backend.Script({Key(platform::key::Enter)}, 5);
    EXPECT_EQ(ui::OpenPullDown(menu), state::LoopState::chosen);
    EXPECT_EQ(menu.result, c.item);
    EXPECT_EQ(menu.marks[1], c.item);
    EXPECT_TRUE(menu.saveBuffer.empty());
    EXPECT_TRUE(SameScreen(before, kAboveStatusLine));
  }
}

TEST_F(PullDownTest, EscapeChoosesNothingAndRestores) {
  // A result left from an earlier choice, to show that ESC sets it back to 0.
  menu.result = 3;
  backend.Script({Ext(platform::key::Down), Key(platform::key::Esc)}, 5);
  EXPECT_EQ(ui::OpenPullDown(menu), state::LoopState::idle);
  EXPECT_EQ(menu.result, 0);
  EXPECT_EQ(menu.marks[1], 0);
  EXPECT_TRUE(SameScreen(before, kAboveStatusLine));
}

TEST_F(PullDownTest, PointerChoosesAndLeavingCloses) {
  // Row 19 + 48 - 5 = 62 lies in the band of item 3, rows 54 to 68.
  backend.Script({Move(200, 19 + 16 * 3 - 5), Idle(5), Buttons(1), Idle(5), Buttons(0)});
  ui::OpenPullDown(menu);
  EXPECT_EQ(menu.result, 3);
  EXPECT_TRUE(backend.events.empty());  // waited for the release
  // Row 150 is far below the menu's margin, so the menu closes by itself; the return value is
  // still chosen, and only the result of 0 tells that no item was taken.
  backend.Script({Move(200, 150)});
  EXPECT_EQ(ui::OpenPullDown(menu), state::LoopState::chosen);
  EXPECT_EQ(menu.result, 0);
  EXPECT_TRUE(SameScreen(before, kAboveStatusLine));
}

TEST_F(PullDownTest, OnlyTheKeepMarkVariantShowsThePresetMark) {
  // Counts the ink in the 8 by 8 cell left of the item's title, where its mark is drawn; for item
  // 2 that is columns 157 to 164 and rows 43 to 50.
  const auto markPixels = [&](int item) {
    return CountColour(152 + 5, 19 + 16 * item - 8, 152 + 12, 19 + 16 * item - 1, menu.entryColour);
  };
  // OpenPullDown clears marks[1] before it draws, while OpenPullDownKeepMark shows it and
  // remembers it in previousMark. Both start the pointer in the band of item 1 even though the
  // mark is on item 2, but at different places.
  for (bool keep : {false, true}) {
    menu.marks[1] = 2;
    int marked = -1, unmarked = -1;
    platform::PointerState start{};
    backend.Script({Call([&] {
                      start = platform::CurrentPointer();
                      marked = markPixels(2);
                      unmarked = markPixels(3);
                    }),
                    Key(platform::key::Esc)});
    if (keep)
      ui::OpenPullDownKeepMark(menu);
    else
      ui::OpenPullDown(menu);
    EXPECT_EQ(unmarked, 0);
    if (keep) {
      EXPECT_GT(marked, 0);
      EXPECT_EQ(menu.previousMark, 2);
      EXPECT_EQ(menu.marks[1], 2);  // ESC keeps the preset mark
      EXPECT_EQ(start.x, 152 + 15);
      EXPECT_EQ(start.y, 19 + 6);
    } else {
      EXPECT_EQ(marked, 0);
      EXPECT_EQ(menu.marks[1], 0);
      EXPECT_EQ(start.x, 152 + 25);
      EXPECT_EQ(start.y, 19 + 8);
    }
    EXPECT_EQ(menu.result, 0);
    EXPECT_TRUE(SameScreen(before, kAboveStatusLine));
  }
}

TEST_F(PullDownTest, MarksTwoAndThreeAreDrawnWhenSet) {
  // Slots 2 and 3 each name an item to be marked, here items 2 and 4, so item 3 has to stay
  // without a mark.
  menu.marks = {0, 0, 2, 4};
  std::vector<bool> drawn;
  backend.Script({Call([&] {
                    for (int item : {2, 3, 4})
                      drawn.push_back(CountColour(157, 19 + 16 * item - 8, 164, 19 + 16 * item - 1,
                                                  menu.entryColour) > 0);
                  }),
                  Key(platform::key::Esc)});
  ui::OpenPullDownKeepMark(menu);
  EXPECT_EQ(drawn, (std::vector<bool>{true, false, true}));
}

TEST_F(PullDownTest, LackOfMemoryRefusesTheMenuAndKeepsTheResult) {
  // ESC would set this to 0; a menu that was refused must not touch it.
  menu.result = 3;
  menu.marks[1] = 0;
  platform::SetMaxAvail(static_cast<int32_t>(menu.imageSize));  // not less: refused
  ui::OpenPullDownKeepMark(menu);
  EXPECT_TRUE(menu.saveFailed);
  EXPECT_EQ(menu.result, 3);
  std::vector<uint16_t> hz;
  for (const auto& t : backend.tones) hz.push_back(t.hz);
  EXPECT_EQ(hz, (std::vector<uint16_t>{0, 220, 440, 220, 0}));
  // The refusal holds up the caller: 2600 ms have passed on the backend's clock when the call
  // returns, without any input.
  EXPECT_EQ(backend.NowMs(), 600u + 2000u);
  // The message lies at (100, 100) of the menu, below its 71 rows: nothing shows.
  EXPECT_TRUE(SameScreen(before, kAboveStatusLine));
  EXPECT_TRUE(platform::CurrentPointer().visible);
}

TEST_F(PullDownTest, CaptionStripComesAndGoes) {
  ui::PullDownMenu lengths;
  std::vector<ui::MenuItem> items(
      10, ui::MenuItem{C("  20    \" "), C("Zahl   der   Bilder   pro   Periode.")});
  items[9].title = C(" 100  Bilder   ");
  BuildPullDown(lengths, 370, 37, items);
  // Caption and menu are nested: the caption is shown before the menu opens and hidden after it
  // has closed, so each background is put back in the reverse order of saving.
  ui::ShowCaption(C(" Filmlänge "), lengths);
  EXPECT_FALSE(lengths.captionBuffer.empty());
  // The frame of the strip: row 1 and row 20 of the viewport (37 - 21 + 1 = 17 and 36).
  EXPECT_EQ(ScreenPixel(400, 17), lengths.borderColour);
  EXPECT_EQ(ScreenPixel(400, 36), lengths.borderColour);
  backend.Script({Key(platform::key::Esc)});
  ui::OpenPullDown(lengths);
  ui::HideCaption(lengths);
  EXPECT_TRUE(lengths.captionBuffer.empty());
  EXPECT_TRUE(SameScreen(before, kAboveStatusLine));
}

TEST_F(PullDownTest, CaptionIsPutBackWhenTheMenuUnderItFindsNoMemory) {
  ui::PullDownMenu lengths;
  BuildPullDown(lengths, 370, 37, std::vector<ui::MenuItem>(10, ui::MenuItem{"x", ""}));
  ASSERT_LT(lengths.captionImageSize, lengths.imageSize);
  // Enough for the caption, which the assertion above shows to be smaller, but not for the menu,
  // which needs more than its own image size to be free.
  platform::SetMaxAvail(static_cast<int32_t>(lengths.imageSize));
  ui::ShowCaption(C(" Filmlänge "), lengths);
  ui::OpenPullDown(lengths);
  EXPECT_TRUE(lengths.saveFailed);
  ui::HideCaption(lengths);
  // The strip above the menu is as before; the memory message may show inside the menu.
  const Snapshot now = TakeSnapshot();
  for (int y = 16; y <= 36; ++y)
    for (int x = 370; x <= lengths.x2; ++x)
      ASSERT_EQ(PixelOf(now, x, y), PixelOf(before, x, y)) << x << "," << y;
}

TEST_F(PullDownTest, CaptionWithoutMemoryShowsTheMessageAsADescription) {
  // Too little even for the caption strip, so the message goes to the status line, rows 463 to
  // 478.
  platform::SetMaxAvail(10);
  ui::ShowCaption(C(" Filmlänge "), menu);
  EXPECT_TRUE(menu.saveFailed);
  EXPECT_GT(CountColour(1, 463, 638, 478, menu.inkColour), 100);
  EXPECT_EQ(backend.tones.size(), 5u);
  ui::HideCaption(menu);
}

TEST_F(UiTest, MenuJsonCarriesTextsCountResultAndMarks) {
  ui::PullDownMenu menu;
  BuildPullDown(menu, 0, 19, RangeItems());
  menu.result = 2;
  menu.marks[1] = 2;
  // The arrays in the JSON count from 0, so entry 0 is item 1 and marks 0 is marks[1]. The texts
  // come out as UTF-8 again, although the menu holds them in the screen's character set.
  const platform::Json json = ui::MenuToJson(menu);
  EXPECT_EQ(json.at("count"), 4);
  EXPECT_EQ(json.at("result"), 2);
  ASSERT_EQ(json.at("entries").size(), 4u);
  EXPECT_EQ(json.at("entries").at(0).at("text"), " 1  Wellenlänge  ");
  EXPECT_EQ(json.at("marks").at(0), 2);
  platform::Json dump = platform::Json::object();
  ui::DumpState(dump);
  ASSERT_TRUE(dump.contains("mouse"));
  EXPECT_EQ(dump.at("mouse").at("present"), true);
}

}  // namespace
