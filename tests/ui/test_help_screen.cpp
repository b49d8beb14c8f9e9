// The help screen: the info file as it shows it, scrolled to its end, and the screen and the
// drawing state given back when it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "ui/help_screen.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

std::string InfoFile() {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/data/Orvantis.TXT", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every character of the file has a form in the screen's character set (else it would show as
// "?"), and every line fits the 78 columns between the help screen's margins on a 640-pixel screen.
TEST(HelpText, IsTheInfoFileInTheScreensCharacterSetAndFitsTheScreen) {
  const std::string file = InfoFile();
  ASSERT_FALSE(file.empty());
  std::string shown;
  for (const std::string& line : ui::HelpLines()) {
    EXPECT_LE(line.size(), 78u) << platform::Utf8(line);
    shown += platform::Utf8(line) + "\n";
  }
  EXPECT_EQ(shown, file);
}

// Whatever the drawing state was when F1 came, the help gives back all of it with the screen.
TEST_F(UiTest, HelpGivesBackTheScreenAndTheWholeDrawingState) {
  PaintPattern();
  platform::SetViewPort(10, 20, 300, 400, false);
  platform::SetLineStyle(platform::DashedLn, 0, platform::ThickWidth);
  platform::SetFillStyle(platform::HatchFill, 3);
  platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 2);
  platform::SetColor(5);
  platform::SetWriteMode(platform::XORPut);
  platform::MoveTo(33, 44);
  const Snapshot before = TakeSnapshot();
  bool shown = false;
  backend.Script({Call([&] { shown = !SameScreen(before); }), Ext(platform::key::PageDown),
                  Ext(platform::key::End), Key(platform::key::Esc)});
  ui::ShowHelp();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(backend.events.empty());
  EXPECT_TRUE(SameScreen(before));
  ExpectViewport(10, 20, 300, 400, false);
  platform::LineSettingsType line{};
  platform::GetLineSettings(line);
  EXPECT_EQ(line.lineStyle, platform::DashedLn);
  EXPECT_EQ(line.thickness, platform::ThickWidth);
  platform::FillSettingsType fill{};
  platform::GetFillSettings(fill);
  EXPECT_EQ(fill.pattern, platform::HatchFill);
  EXPECT_EQ(fill.colour, 3);
  platform::TextSettingsType text{};
  platform::GetTextSettings(text);
  EXPECT_EQ(text.charSize, 2);
  EXPECT_EQ(platform::GetColor(), 5);
  EXPECT_EQ(platform::GetWriteMode(), platform::XORPut);
  EXPECT_EQ(platform::GetX(), 33);
  EXPECT_EQ(platform::GetY(), 44);
}

// End shows the last lines of the text with the very last one on the last row, and Home the
// first ones again. A row is compared with its line drawn by the test in the help's places:
// rows ten pixels apart from y = 24, eight pixels from the left, 43 rows on a 480-line screen.
TEST_F(UiTest, HelpEndPutsTheLastLineOnTheLastRow) {
  const auto& lines = ui::HelpLines();
  constexpr int rows = 43, left = 8;
  ASSERT_GT(static_cast<int>(lines.size()), rows);
  const auto rowY = [](int row) { return 24 + 10 * row; };
  // The pixels of the row in the text's colour, as a string of marks.
  const auto ink = [&](const Snapshot& s, int row) {
    std::string marks;
    for (int y = rowY(row); y < rowY(row) + 8; ++y)
      for (int x = left; x < left + 8 * 78; ++x)
        marks += PixelOf(s, x, y) == ui::terminal.colours.menuItemColour ? '#' : '.';
    return marks;
  };
  Snapshot atEnd, atHome;
  backend.Script({Ext(platform::key::End), Call([&] { atEnd = TakeSnapshot(); }),
                  Ext(platform::key::Home), Call([&] { atHome = TakeSnapshot(); }),
                  Key(platform::key::Esc)});
  ui::ShowHelp();
  ASSERT_TRUE(backend.events.empty());

  // The same lines drawn by the test, one at a time, on an empty screen.
  const auto drawn = [&](std::size_t line) {
    platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
    platform::ClearDevice();
    platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 1);
    platform::SetColor(ui::terminal.colours.menuItemColour);
    platform::OutTextXY(left, static_cast<int16_t>(rowY(0)), lines[line]);
    return ink(TakeSnapshot(), 0);
  };
  const std::size_t n = lines.size();
  for (int row = 0; row < rows; ++row) {
    EXPECT_EQ(ink(atEnd, row), drawn(n - rows + static_cast<std::size_t>(row)))
        << "row " << row << " after End";
    EXPECT_EQ(ink(atHome, row), drawn(static_cast<std::size_t>(row)))
        << "row " << row << " after Home";
  }
}

}  // namespace

namespace {

// The keys a teacher needs first are on the first page (43 rows of the 640 × 480 screen), one
// line each in one block, so that a key is added to it in one place.
TEST(HelpText, TheFirstPageNamesTheKeysMostNeeded) {
  const std::vector<std::string>& lines = ui::HelpLines();
  ASSERT_GE(lines.size(), 43u);
  std::vector<std::string> firstPage(lines.begin(), lines.begin() + 43);
  auto heading = std::find(firstPage.begin(), firstPage.end(), "Die wichtigsten Tasten:");
  ASSERT_NE(heading, firstPage.end());
  for (const char* key : {"  +  ", "  -  ", "  ESC  ", "  Enter  ", "  F1  "}) {
    EXPECT_TRUE(std::any_of(heading, firstPage.end(), [&](const std::string& line) {
      return line.rfind(key, 0) == 0;
    })) << key;
  }
}

}  // namespace
