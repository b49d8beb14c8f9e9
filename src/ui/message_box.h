#pragma once
// The message box (one line of text, "Weiter: Taste") and the file list (names matching a
// pattern in a pull-down menu with eight name rows and two scroll rows).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/menu.h"

namespace ui {

// Shows text in box at (x, y), waits for a key or a button and restores the screen. The key
// stays waiting and the button is not waited out. The viewport is left as found.
void MessageBox(uint16_t x, uint16_t y, uint16_t textColour, uint16_t fillColour,
                const std::string& text, PopupBox& box);

inline constexpr int16_t kMaxListedFiles = 50;

// The names of one file-list call and the rows they are shown in.
struct FileListRows {
  std::array<std::string, kMaxListedFiles + 1> names;    // [1..50], as the rows show them
  std::array<std::string, kMaxListedFiles + 1> entries;  // [1..50], the names on disk
  int16_t found = 0;                                     // names found
  int16_t top = 1;                                       // index of the name shown in row 2
  int16_t current = 1;                                   // current item (1..10)
  int16_t previous = 1;                                  // previous item
};

// On entry name holds the search pattern; on return prefix + the chosen file name (cut to
// capacity), empty when cancelled or left, unchanged when there was no memory for the list.
// A name longer than a row (12 characters) is shown as its first 11 and "~", and chosen whole.
// With listed given, only the matching names it accepts are listed.
void FileList(std::string& name, uint16_t capacity, PullDownMenu& menu,
              const std::string& prefix = "", bool (*listed)(std::string_view) = nullptr);
// Redraws the name rows 2 to 9 of the list.
void DrawFileRows(PullDownMenu& menu);
// Scrolls the list up by one name; current := 2.
void ScrollListUp(FileListRows& rows, PullDownMenu& menu);
// Scrolls the list down by one name (not beyond the last name); current := 9.
void ScrollListDown(FileListRows& rows, PullDownMenu& menu);

}  // namespace ui
