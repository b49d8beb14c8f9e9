// The catalogues: the lookup of a text in the language in force, the choice of the language
// from --lang and the locale, and that the compiled English catalogue holds every text.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "lang/catalogue.h"

namespace {

using lang::german;

const lang::Language english = *lang::LanguageOfCode("en");

// Sets a language for one test and puts German back.
struct LanguageFor {
  explicit LanguageFor(lang::Language l) { lang::SetLanguage(l); }
  ~LanguageFor() { lang::SetLanguage(german); }
};

// The texts of the template po/orvantis.pot, unescaped as far as the program's texts need.
std::set<std::string> TemplateTexts() {
  std::ifstream in(ORV_SOURCE_DIR "/po/orvantis.pot");
  std::set<std::string> texts;
  std::string line, current;
  bool inId = false;
  const auto unquote = [](const std::string& quoted) {
    std::string out;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
      if (quoted[i] == '\\' && i + 2 < quoted.size()) {
        const char c = quoted[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        out += quoted[i];
      }
    }
    return out;
  };
  while (std::getline(in, line)) {
    if (line.rfind("msgid ", 0) == 0) {
      inId = true;
      current = unquote(line.substr(6));
    } else if (inId && !line.empty() && line[0] == '"') {
      current += unquote(line);
    } else if (inId) {
      if (!current.empty()) texts.insert(current);
      inId = false;
    }
  }
  return texts;
}

TEST(Catalogue, GermanIsTheTextItselfAndEnglishItsTranslation) {
  const std::string_view help = " ORVANTIS  -  Hilfe";
  EXPECT_EQ(lang::CurrentLanguage(), german);
  EXPECT_EQ(lang::Tr(help).data(), help.data());
  EXPECT_EQ(lang::TrIn(english, help), " ORVANTIS  -  Help");
  {
    LanguageFor en(english);
    EXPECT_EQ(lang::Tr(help), " ORVANTIS  -  Help");
    // A text the catalogue lacks is shown as it is, never as an empty string.
    EXPECT_EQ(lang::Tr("Kein Text des Programms"), "Kein Text des Programms");
    EXPECT_EQ(lang::Tr(""), "");
    EXPECT_FALSE(lang::HasTranslation(english, "Kein Text des Programms"));
  }
  EXPECT_EQ(lang::LanguageName(german), "Deutsch");
  EXPECT_EQ(lang::LanguageName(english), "English");
}

TEST(Catalogue, LanguagesByCodeAndRoundTheSwitch) {
  EXPECT_EQ(lang::LanguageCode(german), "de");
  EXPECT_EQ(lang::LanguageOfCode("de"), german);
  EXPECT_EQ(lang::LanguageOfCode("en"), english);
  EXPECT_FALSE(lang::LanguageOfCode("EN"));
  EXPECT_FALSE(lang::LanguageOfCode("en_GB"));
  EXPECT_FALSE(lang::LanguageOfCode(""));
  EXPECT_NE(lang::LanguageCodeList().find("de"), std::string::npos);
  EXPECT_NE(lang::LanguageCodeList().find("en"), std::string::npos);
  // The switch of the Service menu goes round all languages and back to German.
  std::set<lang::Language> seen;
  for (std::size_t i = 0; i < lang::LanguageCount(); ++i) {
    seen.insert(lang::CurrentLanguage());
    lang::SetLanguage(lang::NextLanguage());
  }
  EXPECT_EQ(lang::CurrentLanguage(), german);
  EXPECT_EQ(seen.size(), lang::LanguageCount());
  lang::SetLanguage(99);
  EXPECT_EQ(lang::CurrentLanguage(), german);
}

TEST(Catalogue, TheLocaleChoosesTheLanguage) {
  struct Case {
    const char *lcAll, *lcMessages, *lang;
    const char* code;
  } const cases[] = {
      {nullptr, nullptr, nullptr, "de"},
      {nullptr, nullptr, "en_US.UTF-8", "en"},
      {"", "", "en_GB", "en"},
      {nullptr, nullptr, "en", "en"},
      {nullptr, nullptr, "en@quot", "en"},
      {nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, nullptr, "C.UTF-8", "de"},
      {nullptr, nullptr, "fr_FR", "de"},
      {nullptr, nullptr, "eng", "de"},
      // The first that is set decides, even when it names no language of ours.
      {"C", nullptr, "en_US", "de"},
      {"de_CH", "en_US", "en_US", "de"},
      {nullptr, "en_IE", "de_DE", "en"},
      {"en_AU", "de_DE", "de_DE", "en"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lang::LanguageCode(lang::LanguageOfLocale(c.lcAll, c.lcMessages, c.lang)), c.code)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(Catalogue, FillPutsTheValuesInOrder) {
  EXPECT_EQ(lang::Fill("Zeile {} - {} von {} ", {"1", "42", "205"}), "Zeile 1 - 42 von 205 ");
  EXPECT_EQ(lang::Fill("{}{}", {"a", "b"}), "ab");
  EXPECT_EQ(lang::Fill("kein Platz", {"x"}), "kein Platz");
  EXPECT_EQ(lang::Fill("{} und {}", {"eins"}), "eins und ");
}

// Every text of the template is in the English catalogue the program carries, and none of the
// translations is the German text over again where the German has letters of its own.
TEST(Catalogue, TheCompiledEnglishCatalogueTranslatesEveryText) {
  const std::set<std::string> texts = TemplateTexts();
  ASSERT_FALSE(texts.empty());
  for (const std::string& text : texts) {
    EXPECT_TRUE(lang::HasTranslation(english, text)) << "no English for \"" << text << "\"";
    const std::string_view english_text = lang::TrIn(english, text);
    for (const char* umlaut : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"}) {
      EXPECT_EQ(english_text.find(umlaut), std::string_view::npos)
          << "\"" << english_text << "\" has a German letter";
    }
  }
}

TEST(Catalogue, TheInfoFileOfEachLanguage) {
  EXPECT_EQ(lang::InfoFileName(german), "Orvantis.TXT");
  EXPECT_EQ(lang::InfoFileName(english), "Orvantis-en.TXT");
  EXPECT_EQ(lang::InfoTextIn(german).substr(0, 42), "ORVANTIS - Strahlung des Hertzschen Dipols");
  EXPECT_EQ(lang::InfoTextIn(english).substr(0, 43), "ORVANTIS - Radiation of the Hertzian dipole");
  for (lang::Language l = 0; l < lang::LanguageCount(); ++l) {
    std::ifstream in(std::string(ORV_SOURCE_DIR "/data/") + lang::InfoFileName(l),
                     std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(lang::InfoTextIn(l), file.str()) << lang::InfoFileName(l);
  }
  LanguageFor en(english);
  EXPECT_EQ(lang::InfoText().data(), lang::InfoTextIn(english).data());
}

}  // namespace
