#pragma once
// The program's texts in the language in force. The sources hold every text in German, the
// program's first language, exactly as the screen shows it; each catalogue of po/ gives the
// texts of one further language, compiled into the program at build time. Texts are UTF-8
// here; the screen's code page is made from them where they are drawn.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace lang {

// German is language 0; the catalogues follow in the order of their codes ("en", ...).
using Language = std::size_t;
inline constexpr Language german = 0;

std::size_t LanguageCount();
// "de", "en", ...: the code of the language, as --lang and the catalogue's file name give it.
std::string_view LanguageCode(Language language);
// The language of a code ("en"), or nullopt when the program has none of that code.
std::optional<Language> LanguageOfCode(std::string_view code);
// The codes of all languages, for messages, in the language in force: "de oder en", "de, en or fr".
std::string LanguageCodeList();
// The language a locale asks for: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty decides; a value beginning with a language's code ("en_GB.UTF-8") gives that language,
// any other (and none) German.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The language in force: German until SetLanguage.
Language CurrentLanguage();
void SetLanguage(Language language);
// The language after the present one, round all languages: what the Service menu switches to.
Language NextLanguage();

// The text for the German text `german` in the language in force, or `german` itself where the
// language is German or its catalogue lacks the text. The result views either the catalogue,
// which lives as long as the program, or `german`.
std::string_view Tr(std::string_view german);
std::string_view TrIn(Language language, std::string_view german);
// Marks a German text for the catalogue where it is kept in a table; it is translated (Tr)
// where it is shown.
constexpr const char* N_(const char* german) { return german; }

// The pattern with each "{}" replaced by the next of the values, in order: a text with numbers in
// it is one text of the catalogue, and a translation may put them where its language wants.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);
// The German pattern in the language in force, filled: Fill(Tr(german), values).
std::string TrFill(std::string_view german, std::initializer_list<std::string_view> values);

// The name of the language in its own words ("Deutsch", "English"): its text for "Deutsch".
std::string_view LanguageName(Language language);

// Whether the catalogue of `language` has a translation of `german` (German has all).
bool HasTranslation(Language language, std::string_view german);

// The info file of the language in force (Orvantis.TXT, Orvantis-en.TXT, ...), UTF-8: the text
// of the help screen.
std::string_view InfoText();
std::string_view InfoTextIn(Language language);
// Its file name, as the title screen names it.
std::string InfoFileName(Language language);

}  // namespace lang
