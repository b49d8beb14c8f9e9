#pragma once
// The text input dialog: a prompt, a field of a fixed number of characters and the buttons
// "ESC" and "OK". It saves the screen under it and leaves the graphics settings as found.
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace ui {

// A set of 8-bit characters.
using CharSet = std::bitset<256>;

// The set holding every character of the inclusive ranges.
CharSet MakeCharSet(std::initializer_list<std::pair<uint8_t, uint8_t>> ranges);

// The cancel answer: the one-character string holding ESC.
std::string EscString();

// Asks for one line of text at (x, y); result := the text, or EscString() when cancelled or
// accepted empty.
void InputDialog(std::string& result, uint16_t x, uint16_t y, uint16_t foreColour,
                 uint16_t backColour, const std::string& prompt, uint16_t maxLen,
                 const CharSet& allowed, const std::string& initial);
// The editing loop of the dialog; returns the text or EscString().
std::string EditLine(uint16_t fieldX, uint16_t fieldY, uint16_t textColour, uint16_t eraseColour,
                     uint16_t maxLen, uint16_t escLeft, uint16_t escRight, uint16_t okLeft,
                     uint16_t okRight, const CharSet& allowed, const std::string& initial);
// Blinks a bar on row from x1 to x2 until a key is waiting or a button is down.
void BlinkCursor(uint16_t x1, uint16_t x2, uint16_t row, uint16_t n);

}  // namespace ui
