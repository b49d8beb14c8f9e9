// The help text: the info file as the help screen shows it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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
