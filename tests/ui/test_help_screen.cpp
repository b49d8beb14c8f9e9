// The help text: the info file as the help screen shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "ui/help_screen.h"

namespace {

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
    EXPECT_TRUE(std::any_of(heading, firstPage.end(),
                            [&](const std::string& line) { return line.rfind(key, 0) == 0; }))
        << key;
  }
}

}  // namespace
