#pragma once
// The pull-down menu bar: boxes that save and restore the screen under them, the menu bar
// across the top of the screen and the pull-down menus below its titles. An open operation
// leaves the number of the chosen entry in the record's result; the caller dispatches on it.
// All coordinates are absolute screen pixels unless said otherwise; texts are code page 437.
// The arrays are indexed as in the program's tables: titles[1..10], marks[1..3], left[0..11];
// element 0 of the 1-based arrays is unused.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "state/loop_state.h"

namespace ui {

inline constexpr std::size_t kMaxEntries = 10;
inline constexpr std::size_t kTitleCapacity = 30;
inline constexpr std::size_t kDescriptionCapacity = 80;
// The check mark of the pull-down menus (character 251 of code page 437).
inline constexpr char kCheckMark = static_cast<char>(251);

// A rectangle that saves the screen under it while it is shown.
struct PopupBox {
  uint16_t inkColour = 0;     // the box's own texts
  uint16_t borderColour = 0;  // frame just inside the rectangle
  uint16_t paperColour = 0;   // solid fill
  uint16_t width = 0;         // x2 - x1
  uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Bytes of the saved block. Wider than 16 bits so that a block larger than 64 KB is
  // never saved into a buffer that is too small.
  uint32_t imageSize = 0;
  bool saveFailed = false;          // the last save failed for lack of memory
  std::vector<uint8_t> saveBuffer;  // the saved block between SaveUnder and RestoreUnder
};

struct MenuBase : PopupBox {
  uint16_t highlightColour = 0;                           // XORed over the current entry
  uint16_t entryColour = 0;                               // entry texts
  uint8_t count = 0;                                      // entries in use, 1..10
  std::array<std::string, kMaxEntries + 1> titles;        // [1..10], at most 30 characters
  std::array<std::string, kMaxEntries + 1> descriptions;  // [1..10], at most 80 characters
  int16_t result = 0;                                     // entry chosen by the last open, 0 = none
  int16_t descX1 = 0, descY1 = 0, descX2 = 0, descY2 = 0;  // the status line
  uint32_t captionImageSize = 0;  // bytes of a caption strip above the menu (0 for the bar)
  int16_t screenWidth = 0;        // maxX at build time
};

struct MenuBar : MenuBase {
  // First column of title i and the column just after it, relative to the bar; entry 0 is -1
  // and entries count + 1 .. 11 are 5000.
  std::array<int16_t, kMaxEntries + 2> left{};
  std::array<int16_t, kMaxEntries + 2> right{};
  // Titles whose highlight is on the screen now, so that the label can be drawn beneath it.
  std::array<bool, kMaxEntries + 2> lit{};
  // The text at the bar's right end (the picture's instant), drawn in the titles' colours.
  std::string label;
  // True while the label changes with every frame (the running picture): it keeps one form and
  // ends before the blank last title, clear of the screen's edge.
  bool labelRuns = false;
};

struct PullDownMenu : MenuBase {
  std::array<uint8_t, 4> marks{};      // [1..3]: items with a check mark, 0 = none
  uint8_t previousMark = 0;            // marks[1] when opened with OpenPullDownKeepMark
  std::vector<uint8_t> captionBuffer;  // the screen under a caption strip while it is shown
};

// The program's menu bar at the top of the screen, built by the shell. It is global because the
// picture below the shell writes the instant into its right end.
extern MenuBar menuBar;

// One entry as handed to the init operations: entry text and description.
struct MenuItem {
  std::string title;
  std::string description;
};

// The memory message of the boxes.
std::string MemoryMessage();

// The three tones (220, 440, 220 Hz, 200 ms each) of a failed background save.
void MemoryTones();
// True when a block of this many bytes fits below the largest free block of the heap.
bool EnoughMemoryFor(uint32_t bytes);

// Cuts a text to at most capacity characters.
std::string CutText(const std::string& text, std::size_t capacity);

// --- Boxes ----------------------------------------------------------------------------------
// Viewport := the box's rectangle, clipping on.
void SetBoxViewport(PopupBox& box);
// Rectangle just inside the box in borderColour.
void DrawBoxFrame(PopupBox& box);
// Solid bar over the box in paperColour.
void FillBox(PopupBox& box);
// Saves the screen under the box (its viewport current); on lack of memory three tones, the
// memory message and saveFailed.
void SaveUnder(PopupBox& box);
// Puts the saved block back and frees it, unless the save failed.
void RestoreUnder(PopupBox& box);

// --- Building -------------------------------------------------------------------------------
// Copies up to ten entries (cut to 30 and 80 characters), the corner and the colours, and
// counts the entries up to the first empty title after the first.
void InitMenuBase(MenuBase& menu, uint16_t x, uint16_t y, uint16_t highlightColour,
                  uint16_t entryColour, uint16_t inkColour, uint16_t borderColour,
                  uint16_t paperColour, const std::vector<MenuItem>& items);
// InitMenuBase, then lays the titles out across screen area 0, the last one flush right.
void InitMenuBar(MenuBar& bar, uint16_t x, uint16_t y, uint16_t highlightColour,
                 uint16_t entryColour, uint16_t inkColour, uint16_t borderColour,
                 uint16_t paperColour, const std::vector<MenuItem>& items);
// InitMenuBase, then the rectangle below (x, y), the image sizes, no marks.
void InitPullDown(PullDownMenu& menu, uint16_t x, uint16_t y, uint16_t highlightColour,
                  uint16_t entryColour, uint16_t inkColour, uint16_t borderColour,
                  uint16_t paperColour, const std::vector<MenuItem>& items);

// InitPullDown in the colours of the screen's menus.
void InitScreenPullDown(PullDownMenu& menu, uint16_t x, uint16_t y,
                        const std::vector<MenuItem>& items);

// --- Menu bar -------------------------------------------------------------------------------
// Fills the bar and writes its titles.
void DrawMenuBar(MenuBar& bar);
// XOR-inverts title i (0 and numbers above count touch nothing visible).
void HighlightTitle(MenuBar& bar, int16_t i);
// Sets the label at the bar's right end and draws it there, the highlights that are on kept.
// Of the texts offered the first that fits between the last text title and the bar's end is
// taken; none fitting leaves the place empty. While the label runs, widest holds the widest
// text of each form that it may come to: the form is the first of these that fits before the
// last title, so that it does not change from frame to frame.
void ShowBarLabel(MenuBar& bar, const std::vector<std::string>& choices,
                  const std::vector<std::string>& widest = {});
// i := the title whose zone holds mouseX; unchanged when none.
void HitTestBar(MenuBar& bar, int16_t& i);
// Reads the second code of an extended key into key and handles it in the bar (arrows move the
// pointer); true when the key (Down) ends the tracking.
bool BarKeys(MenuBar& bar, int16_t& i, uint8_t& key);
// Tracks the pointer over the bar; result := the chosen title (0 = none). Returns chosen (a
// title chosen, or Down pressed), leftBar (the pointer went below the bar, or ESC with the
// pointer outside it) or idle (ESC over the bar). everyPass, when given, is called once on
// every pass of the tracking while nothing is chosen: the caller's work goes on meanwhile (the
// running picture); it may draw below the bar and update the bar's label. takeKey, when given,
// sees every key the bar reads before the bar does; a key it takes (true) is not the bar's.
state::LoopState TrackMenuBar(MenuBar& bar, const std::function<void()>& everyPass = {},
                              const std::function<bool(uint8_t)>& takeKey = {});

// --- Pull-down menus ------------------------------------------------------------------------
// Saves the screen under the menu and draws it with its items and check marks.
void DrawPullDown(PullDownMenu& menu);
// XOR-inverts item i across the menu.
void HighlightItem(PullDownMenu& menu, int16_t i);
// i := the item under the pointer; false when the pointer has left the menu.
bool HitTestMenu(PullDownMenu& menu, int16_t& i);
// Reads the second code of an extended key into key and handles it in a menu (Up and Down move
// the pointer).
void MenuKeys(PullDownMenu& menu, int16_t& i, uint8_t& key);
// One menu interaction without a check mark; result and marks[1] := the chosen item. Returns
// chosen when an entry was chosen or the pointer left the menu, idle after ESC or when there
// was no memory to show the menu.
state::LoopState OpenPullDown(PullDownMenu& menu);
// One menu interaction showing the preset check mark; result and marks[1] := the chosen item.
// Returns as OpenPullDown.
state::LoopState OpenPullDownKeepMark(PullDownMenu& menu);
// Saves the strip above the menu into its captionBuffer (lack of memory: tones and message).
void SaveCaption(PullDownMenu& menu);
// Shows a 21-pixel caption strip with text just above the menu.
void ShowCaption(const std::string& text, PullDownMenu& menu);
// Puts the screen under the caption strip back.
void HideCaption(PullDownMenu& menu);
// Viewport := the description line (the status line).
void SetDescriptionViewport(MenuBase& menu);
// Shows text centred in the description line.
void ShowDescription(const std::string& text, MenuBase& menu);
// Tells the backend the open menu's entries and the highlighted one (for a screen reader), or
// that no menu is open.
void TellMenu(const MenuBase& menu, int16_t current);
void TellMenuClosed();

}  // namespace ui
