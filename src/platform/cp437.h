#pragma once
// Program texts are code page 437 byte strings: one byte per character, so that a text of
// n characters is 8·n pixels wide in the 8 x 8 font and "ä" counts as one character.
// Sources are UTF-8; this is the one place where the two are converted.
#include <string>
#include <string_view>

namespace platform {

// Converts UTF-8 text to code page 437 bytes. Characters without a CP437 form become '?'.
std::string Cp437(std::string_view utf8);

// Converts code page 437 bytes to UTF-8 (for JSON dumps, standard output, window titles).
// The control codes 0..31 and 127 stay control codes both ways; Cp437ToUnicode gives the
// graphic characters the screen shows for them.
std::string Utf8(std::string_view cp437);

// One Unicode code point as UTF-8.
std::string Utf8OfCodePoint(char32_t cp);

// The Unicode code point of one CP437 byte.
char32_t Cp437ToUnicode(unsigned char c);

}  // namespace platform
