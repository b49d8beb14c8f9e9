// Conversion between UTF-8 and the code page 437 bytes of the program's texts.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace {

using platform::Cp437;
using platform::Cp437ToUnicode;
using platform::Utf8;

// Each pair is checked in both directions, so a wrong table entry shows up in Cp437 as well as in
// Utf8.
TEST(Cp437Test, CharactersOfTheProgramTextsHaveTheirCodes) {
  const std::pair<const char*, unsigned char> cases[] = {
      {"ä", 0x84}, {"ö", 0x94}, {"ü", 0x81}, {"Ä", 0x8E}, {"Ö", 0x99}, {"Ü", 0x9A}, {"ß", 0xE1},
      {"√", 0xFB}, {"█", 0xDB}, {"│", 0xB3}, {"─", 0xC4}, {"°", 0xF8}, {"╔", 0xC9}, {"╝", 0xBC},
      {"µ", 0xE6}, {"±", 0xF1}, {"²", 0xFD}, {"é", 0x82}, {" ", 0x20}, {"~", 0x7E}, {"A", 0x41},
  };
  for (const auto& [utf8, code] : cases) {
    EXPECT_EQ(Cp437(utf8), std::string(1, static_cast<char>(code))) << utf8;
    EXPECT_EQ(Utf8(std::string(1, static_cast<char>(code))), utf8);
  }
  // One byte per character: the ä takes two bytes in UTF-8 but one here.
  EXPECT_EQ(Cp437("Wellenlänge").size(), 11u);
  EXPECT_EQ(Cp437("Datei existiert bereits - ( löschen oder umbenennen )"),
            "Datei existiert bereits - ( l\x94schen oder umbenennen )");
}

TEST(Cp437Test, EveryPrintableCodeSurvivesTheRoundTrip) {
  for (int c = 0x20; c < 0x100; ++c) {
    // 0x7F does not count as printable; the test of the control codes reaches it from its graphic
    // character.
    if (c == 0x7F) continue;
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(Cp437(Utf8(one)), one) << c;
  }
  EXPECT_EQ(Cp437ToUnicode(0xFB), U'√');
  // Cp437ToUnicode gives the graphic character even for a control code, whereas Utf8 keeps the
  // line feed as it is.
  EXPECT_EQ(Cp437ToUnicode(0x0A), U'◙');
  EXPECT_EQ(Cp437ToUnicode('a'), U'a');
}

TEST(Cp437Test, ControlCodesStayControlCodes) {
  // The screen shows graphic characters for them; those convert to the codes as well.
  EXPECT_EQ(Cp437("☺⌂"), "\x01\x7F");
  EXPECT_EQ(Cp437("a\nb\tc\x1b"), "a\nb\tc\x1b");
  EXPECT_EQ(Utf8("a\nb\r\x08"), "a\nb\r\x08");
  // The explicit length keeps the leading zero byte, at which a plain literal would end.
  EXPECT_EQ(Cp437(std::string_view("\0x", 2)), std::string("\0x", 2));
}

// A well-formed character without a code gives one mark, whatever its length; in the malformed
// sequences here each bad byte gives its own.
TEST(Cp437Test, UnmappableAndMalformedInputBecomesQuestionMarks) {
  EXPECT_EQ(Cp437("€"), "?");
  EXPECT_EQ(Cp437("a😀b"), "a?b");
  EXPECT_EQ(Cp437("x\xC3"), "x?");          // cut short
  EXPECT_EQ(Cp437("\xC3("), "?(");          // bad continuation
  EXPECT_EQ(Cp437("\xC0\xAF"), "??");       // overlong
  EXPECT_EQ(Cp437("\xED\xA0\x80"), "???");  // surrogate
  EXPECT_EQ(Cp437("\xFF"), "?");
  EXPECT_EQ(Cp437(""), "");
}

}  // namespace
