// Every text in every language lies inside its box and inside the screen: the bar, each pull-down
// menu in each of its states, the descriptions in the status line, the messages and the name
// dialog, the film list's headings, the player's panel and the title screen's file name. The
// sizes are those the drawing code gives each box.
#include <gtest/gtest.h>

#include <string>

#include "film/film_choose.h"
#include "film/film_file.h"
#include "film/film_player.h"
#include "film/film_record.h"
#include "lang/catalogue.h"
#include "platform/cp437.h"
#include "shell/menus.h"
#include "shell_fixture.h"
#include "state/sim_state.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace shelltest {
namespace {

constexpr int kMaxX = 639;
constexpr int kGlyph = 8;
// The status line (screen area 4) holds a text from x 1 to its right edge at maxX - 1.
constexpr int kStatusChars = (kMaxX - 1 - 1) / kGlyph;

int Width(const std::string& cp437) { return kGlyph * static_cast<int>(cp437.size()); }

class TextsFitTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartProgram();
  }
  void TearDown() override {
    lang::SetLanguage(lang::german);
    ShellTest::TearDown();
  }

  // The screen drawn anew in `language`, as the Service menu's switch does it.
  void In(lang::Language language) {
    lang::SetLanguage(language);
    ui::SetHelpStatusText();
    shell::ApplyColourSet();
    shell::RedrawAll();
  }

  void ExpectMenuFits(const ui::MenuBase& menu, const std::string& where) {
    EXPECT_LE(menu.x2, kMaxX) << where << ": the menu leaves the screen";
    for (std::size_t i = 1; i <= menu.count; ++i) {
      const std::string& title = menu.titles[i];
      EXPECT_LE(menu.x1 + Width(title), menu.x2)
          << where << " entry " << i << " \"" << platform::Utf8(title) << "\" leaves its menu";
      EXPECT_LE(menu.descriptions[i].size(), static_cast<std::size_t>(kStatusChars))
          << where << " entry " << i << ": \"" << platform::Utf8(menu.descriptions[i])
          << "\" is longer than the status line";
    }
  }

  void ExpectAllMenusFit(const std::string& state) {
    const auto code = std::string(lang::LanguageCode(lang::CurrentLanguage()));
    const std::string where = code + ", " + state + ", ";
    const ui::MenuBar& bar = ui::menuBar;
    for (std::size_t k = 1; k + 1 < bar.count; ++k) {
      EXPECT_LE(bar.right[k], bar.left[bar.count])
          << where << "bar title " << k << " \"" << platform::Utf8(bar.titles[k])
          << "\" runs into the instant at the right";
      EXPECT_LE(bar.descriptions[k].size(), static_cast<std::size_t>(kStatusChars))
          << where << "bar description " << k << ": " << platform::Utf8(bar.descriptions[k]);
    }
    ExpectMenuFits(shell::menus.file, where + "File");
    ExpectMenuFits(shell::menus.service, where + "Service");
    ExpectMenuFits(shell::menus.range, where + "View range");
    ExpectMenuFits(shell::menus.view, where + "Display");
    ExpectMenuFits(shell::menus.film, where + "Film");
    ExpectMenuFits(shell::menus.steps, where + "Compute");
    ExpectMenuFits(shell::menus.filmMenus.length, where + "film length");
    ExpectMenuFits(shell::menus.filmMenus.list, where + "film list");
  }
};

TEST_F(TextsFitTest, EveryMenuAndDescriptionInEveryLanguageAndState) {
  for (lang::Language l = 0; l < lang::LanguageCount(); ++l) {
    In(l);
    ExpectAllMenusFit("as built");
    // Every switch of the Anzeige menu the other way, then 3-D with its short Service menu.
    for (Command c : {Command::curves, Command::energyFlow, Command::halfPlane}) {
      Choose(MenuId::view, c);
    }
    ExpectAllMenusFit("switched");
    Choose(MenuId::view, Command::halfPlane);
    Choose(MenuId::view, Command::threeD);
    ExpectAllMenusFit("3-D");
    Choose(MenuId::view, Command::threeD);
    EXPECT_LE(ui::terminal.helpStatusText.size(), static_cast<std::size_t>(kStatusChars));
  }
}

TEST_F(TextsFitTest, MessagesDialogsPlayerAndTitleScreen) {
  const lang::Language english = *lang::LanguageOfCode("en");
  for (lang::Language l = 0; l < lang::LanguageCount(); ++l) {
    SCOPED_TRACE(std::string(lang::LanguageCode(l)));
    lang::SetLanguage(l);
    // A message box at x 90 is as wide as its text and 40 more, with "Weiter: Taste" below.
    for (const std::string& message : {film::StorageErrorText(), film::FileExistsText(),
                                       film::DamagedFilmText(), ui::MemoryMessage()}) {
      const int width = Width(message) + 40;
      EXPECT_LE(90 + width, kMaxX) << platform::Utf8(message);
      EXPECT_LE(20 + Width(platform::Cp437(lang::Tr("Weiter: Taste"))), width);
    }
    // The name dialog at x 100 is as wide as its prompt (or its field) and 40 more.
    EXPECT_LE(100 + Width(platform::Cp437(lang::Tr("Bitte Dateinamen angeben"))) + 40, kMaxX);
    // The recording's status line and the caption over the film lengths.
    EXPECT_LE(film::RecordStatusText().size(), static_cast<std::size_t>(kStatusChars));
    EXPECT_LE(Width(platform::Cp437(lang::Tr(" Filmlänge "))) + 15,
              shell::menus.filmMenus.length.width);
    // The film list's headings take the place of its first entry.
    for (const std::string& heading : {film::LoadHeading(), film::DeleteHeading()})
      EXPECT_LE(Width(heading) + 15, shell::menus.filmMenus.list.width) << platform::Utf8(heading);
    // The player's panel: its zones are fixed pixel columns, so the bars between the labels stand
    // where the German's do; the hint below fills at most the screen.
    const std::string de = platform::Cp437(
        "  ENDE │ Bild zurück │ Bild vor │ HALT │   langsam   <<       >>   schnell   ");
    const std::string labels = platform::Cp437(
        lang::Tr("  ENDE │ Bild zurück │ Bild vor │ HALT │   langsam   <<       >>   schnell   "));
    ASSERT_EQ(labels.size(), de.size());
    const char bar = platform::Cp437("│")[0];
    for (std::size_t i = 0; i < de.size(); ++i)
      EXPECT_EQ(labels[i] == bar, de[i] == bar)
          << "column " << i << " of \"" << platform::Utf8(labels) << "\"";
    film::films.player.SetUpPanel(false);
    EXPECT_LE(Width(film::films.player.panelHint), kMaxX + 1)
        << platform::Utf8(film::films.player.panelHint);
    // The title screen: the info file's name inside panel C, right of its label.
    const int panelLeftC = 278 + 130,
              labelEnd = panelLeftC + 10 + Width(platform::Cp437(lang::Tr("Info-Datei:")));
    const std::string name = platform::Cp437(lang::InfoFileName(l));
    const int nameX = std::min(panelLeftC + 110, kMaxX - 20 - Width(name));
    EXPECT_LT(labelEnd, nameX) << platform::Utf8(name);
    EXPECT_LE(Width(platform::Cp437(lang::Tr("Strahlung des Hertzschen Dipols"))),
              278 + 90 - 28 - 60);
  }
  lang::SetLanguage(english);
  EXPECT_NE(film::LoadHeading(), platform::Cp437("^^^  LADEN  ^^^  "));
}

}  // namespace
}  // namespace shelltest
