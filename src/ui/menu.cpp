/*
 * Builds, draws and tracks a menu bar and its pull-down menus on a pixel screen. The init
 * functions turn item lists into geometry, drawing a pull-down first saves the pixels beneath it,
 * and a tracking loop then polls keys and mouse until something is chosen, cancelled or left.
 * Arrow keys work by moving the pointer, so the hit tests and the keyboard agree on the current
 * entry. Highlights are XORed, which means they must be switched on and off in strict pairs. Most
 * drawing is relative to the current viewport, so a function sets its viewport before it saves,
 * paints or restores.
 */
#include "ui/menu.h"

#include <algorithm>

#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "platform/cp437.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace ui {

// Global because the picture, below the shell, writes the instant into the bar.
MenuBar menuBar;

namespace {

constexpr uint8_t kEsc = platform::key::Esc;
constexpr uint8_t kEnter = platform::key::Enter;
// These columns stand in for neighbours of the first and last title, so that HitTestBar can
// compare with k - 1 and k + 1 without special cases.
constexpr int16_t kSentinelLeft = -1;
constexpr int16_t kSentinelRight = 5000;
constexpr uint16_t kMemoryPauseMs = 2000;

// Layout counts 8 pixels for a character, so the menus rely on a text font of that fixed width.
int16_t TextPixels(const std::string& text) { return static_cast<int16_t>(8 * text.size()); }

// Leaves thick lines and XOR mode switched on; the caller has to set both back after drawing.
void ThickXorLines(uint16_t colour) {
  platform::SetColor(colour);
  platform::SetLineStyle(platform::SolidLn, 0, platform::ThickWidth);
  platform::SetWriteMode(platform::XORPut);
}

// A title's highlight between the bar-relative columns from and to, in the bar's viewport.
void XorHighlight(const MenuBar& bar, int16_t from, int16_t to) {
  ThickXorLines(bar.highlightColour);
  // The lines are three pixels thick and three rows apart, so they cover rows 0 to 17 without
  // touching a row twice. Overlapping lines would cancel each other under XOR.
  for (int16_t y = 1; y <= 16; y += 3) platform::Line(from, y, to, y);
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
  platform::SetWriteMode(platform::CopyPut);
}

// The first column the label may take: the one after the last text title and its blanks, so
// that the title's highlight never reaches the label.
int16_t LabelStart(const MenuBar& bar) {
  // With fewer than two titles the place shrinks to the bar's last column, where no text fits.
  if (bar.count < 2) return static_cast<int16_t>(bar.width);
  return static_cast<int16_t>(bar.right[bar.count - 1u] + 1);
}

// The label's place cleared and its text drawn flush right; a highlight that reaches into the
// place (the blank last title's) is laid over it again, so that taking it off later leaves the
// label as drawn.
void DrawBarLabel(MenuBar& bar) {
  const int16_t from = LabelStart(bar);
  const int16_t to = static_cast<int16_t>(bar.width);
  if (from > to) return;
  SetBoxViewport(bar);
  platform::SetFillStyle(platform::SolidFill, bar.paperColour);
  // This also wipes the columns of the last title, which is why that title has to be blank when a
  // label is used.
  platform::Bar(from, 0, to, static_cast<int16_t>(bar.y2 - bar.y1));
  platform::SetColor(bar.entryColour);
  // Flush right means the last pixel falls on column to: with a width of 637 and ten characters
  // the text starts at 638 - 80 = 558.
  platform::OutTextXY(static_cast<int16_t>(to + 1 - TextPixels(bar.label)), 4, bar.label);
  for (std::size_t k = 0; k < bar.lit.size(); ++k) {
    if (!bar.lit[k]) continue;
    // The highlight is XORed again just where the bar above wiped it. To the left of from it is
    // still on the screen, and a second XOR there would switch it off.
    const int16_t a = std::max(from, bar.left[k]), b = std::min(to, bar.right[k]);
    if (a <= b) XorHighlight(bar, a, b);
  }
}

// A key waiting replaces the last one read; without one the last stays, as the loops expect.
void ReadMenuKey(uint8_t& key) {
  if (platform::KeyPressed()) key = platform::ReadKey();
}

// One interaction with an open pull-down menu; keepMark selects the variant that shows the
// check mark preset by the caller.
state::LoopState RunPullDown(PullDownMenu& menu, bool keepMark) {
  using state::LoopState;
  // Cleared before drawing, so that the choice of an earlier opening does not appear as a check
  // mark.
  if (!keepMark) menu.marks[1] = 0;
  DrawPullDown(menu);
  if (keepMark) menu.previousMark = menu.marks[1];
  // DrawPullDown has drawn no menu in this case; the pause comes before returning, and there is
  // nothing to restore.
  if (menu.saveFailed) {
    platform::Delay(kMemoryPauseMs);
    return LoopState::idle;
  }
  ClearInput();
  // Both positions lie in the first item's zone, rows y1 + 3 to y1 + 17. A pointer left outside
  // the menu would make the first hit test close it at once.
  if (keepMark) {
    SetMousePos(menu.x1 + 15, menu.y1 + 6);
  } else {
    SetMousePos(menu.x1 + 25, menu.y1 + 8);
  }
  int16_t current = 1;
  int16_t previous = 1;
  menu.result = 0;
  LoopState loop = LoopState::idle;
  uint8_t key = ' ';
  ShowDescription(menu.descriptions[1], menu);
  // The first item is highlighted here because current and previous start equal and the loop draws
  // on a change.
  HighlightItem(menu, 1);
  TellMenu(menu, 1);
  do {
    platform::AtPictureWait();
    ReadMouse();
    // Leaving the menu also ends with chosen, but result is still 0 unless an entry is picked in
    // the same pass; callers have to look at both.
    if (!HitTestMenu(menu, current)) loop = LoopState::chosen;
    ReadMenuKey(key);
    // MenuKeys replaces the 0 with the second code, so one arrow press is not handled again on the
    // next pass although key keeps its value.
    if (key == 0) MenuKeys(menu, current, key);
    if (key == kEsc) {
      if (!keepMark) menu.result = 0;
      RestoreUnder(menu);
      TellMenuClosed();
      return loop;
    }
    if (current != previous) {
      // The first call takes the old highlight off, the second puts the new one on; previous must
      // therefore name the item lit now.
      HighlightItem(menu, previous);
      HighlightItem(menu, current);
      ShowDescription(menu.descriptions[static_cast<std::size_t>(current)], menu);
      TellMenu(menu, current);
    }
    if (terminal.mouseButtons == 1 || key == kEnter) {
      menu.result = current;
      // The choice is kept as the mark, which a later OpenPullDownKeepMark shows as preset.
      menu.marks[1] = static_cast<uint8_t>(current);
      loop = LoopState::chosen;
    }
    previous = current;
  } while (loop != LoopState::chosen);
  // The highlight need not be taken off, since the saved background replaces the whole menu.
  RestoreUnder(menu);
  TellMenuClosed();
  ClearInput();
  return loop;
}

}  // namespace

std::string MemoryMessage() {
  return platform::Cp437(lang::Tr("   S p e i c h e r p l a t z   nicht  ausreichend   !"));
}

// Blocks the caller for about 600 ms while the tones play.
void MemoryTones() {
  platform::NoSound();
  for (uint16_t hz : {220, 440, 220}) {
    platform::Sound(hz);
    platform::Delay(200);
  }
  platform::NoSound();
}

bool EnoughMemoryFor(uint32_t bytes) {
  // The comparison is strict, so a block exactly as large as the largest free one is refused.
  return static_cast<int64_t>(bytes) < static_cast<int64_t>(platform::MaxAvail());
}

std::string CutText(const std::string& text, std::size_t capacity) {
  return text.size() <= capacity ? text : text.substr(0, capacity);
}

// --- Boxes ----------------------------------------------------------------------------------

void SetBoxViewport(PopupBox& box) {
  platform::SetViewPort(static_cast<int16_t>(box.x1), static_cast<int16_t>(box.y1),
                        static_cast<int16_t>(box.x2), static_cast<int16_t>(box.y2), true);
}

void DrawBoxFrame(PopupBox& box) {
  SetBoxViewport(box);
  platform::SetColor(box.borderColour);
  platform::Rectangle(0, 0, static_cast<int16_t>(box.x2 - box.x1),
                      static_cast<int16_t>(box.y2 - box.y1));
}

void FillBox(PopupBox& box) {
  SetBoxViewport(box);
  platform::SetFillStyle(platform::SolidFill, box.paperColour);
  platform::Bar(0, 0, static_cast<int16_t>(box.width), static_cast<int16_t>(box.y2 - box.y1));
}

// GetImage reads from (0, 0) of the current viewport, so the box's viewport must be set before.
// imageSize must already match the box's rectangle; InitMenuBase leaves it 0 and InitPullDown
// computes it.
void SaveUnder(PopupBox& box) {
  box.saveFailed = false;
  if (EnoughMemoryFor(box.imageSize)) {
    box.saveBuffer.assign(box.imageSize, 0);
    platform::GetImage(0, 0, static_cast<int16_t>(box.width), static_cast<int16_t>(box.y2 - box.y1),
                       box.saveBuffer.data());
    return;
  }
  MemoryTones();
  platform::OutTextXY(100, 100, MemoryMessage());
  box.saveFailed = true;
}

void RestoreUnder(PopupBox& box) {
  // The buffer is emptied after a restore, so a second call does nothing instead of pasting an old
  // background.
  if (box.saveFailed || box.saveBuffer.empty()) return;
  SetBoxViewport(box);
  HideMouse();
  platform::PutImage(0, 0, box.saveBuffer.data(), platform::CopyPut);
  box.saveBuffer.clear();
  // clear keeps the capacity; this asks for the memory itself to be given back.
  box.saveBuffer.shrink_to_fit();
  ShowMouse();
}

// --- Building -------------------------------------------------------------------------------

void InitMenuBase(MenuBase& menu, uint16_t x, uint16_t y, uint16_t highlightColour,
                  uint16_t entryColour, uint16_t inkColour, uint16_t borderColour,
                  uint16_t paperColour, const std::vector<MenuItem>& items) {
  // All ten slots are written, so rebuilding a menu with a shorter list leaves no old entries
  // behind.
  for (std::size_t i = 1; i <= kMaxEntries; ++i) {
    const MenuItem* item = i <= items.size() ? &items[i - 1] : nullptr;
    menu.titles[i] = item ? CutText(item->title, kTitleCapacity) : std::string();
    menu.descriptions[i] = item ? CutText(item->description, kDescriptionCapacity) : std::string();
  }
  menu.x1 = x;
  menu.y1 = y;
  menu.highlightColour = highlightColour;
  menu.entryColour = entryColour;
  menu.inkColour = inkColour;
  menu.borderColour = borderColour;
  menu.paperColour = paperColour;
  // Counting starts at 1, so even an empty list gives one entry with an empty title. The titles
  // "A", "B", "", "D" give 2: the fourth is stored but not shown.
  uint8_t count = 1;
  while (count < kMaxEntries && !menu.titles[count + 1].empty()) ++count;
  menu.count = count;
  uint16_t width = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    // DrawPullDown starts the texts at column 14. A longest title of 12 characters gives a width
    // of 111 and ends at column 109, clear of the frame.
    width = std::max<uint16_t>(width, static_cast<uint16_t>(8 * menu.titles[i].size() + 15));
  }
  menu.width = width;
  const int16_t maxX = platform::GetMaxX();
  const int16_t maxY = platform::GetMaxY();
  menu.descX1 = 1;
  menu.descY1 = static_cast<int16_t>(maxY - 16);
  menu.descX2 = static_cast<int16_t>(maxX - 1);
  menu.descY2 = static_cast<int16_t>(maxY - 1);
  menu.screenWidth = maxX;
  menu.result = 0;
  menu.imageSize = 0;
  menu.captionImageSize = 0;
  // Provisional corners; InitMenuBar and InitPullDown both replace them.
  menu.x2 = 800;
  menu.y2 = 600;
}

void InitMenuBar(MenuBar& bar, uint16_t x, uint16_t y, uint16_t highlightColour,
                 uint16_t entryColour, uint16_t inkColour, uint16_t borderColour,
                 uint16_t paperColour, const std::vector<MenuItem>& items) {
  InitMenuBase(bar, x, y, highlightColour, entryColour, inkColour, borderColour, paperColour,
               items);
  const int16_t maxX = platform::GetMaxX();
  // Entries above count keep this value, so the last title's zone is open to the right.
  bar.left.fill(kSentinelRight);
  bar.right.fill(kSentinelRight);
  // Must precede the loop, which derives left[1] = 0 from right[0] = -1.
  bar.left[0] = bar.right[0] = kSentinelLeft;
  for (std::size_t i = 1; i < bar.count; ++i) {
    // Titles adjoin without a gap: lengths of 6 and 5 give columns 0 to 48 and 49 to 89.
    bar.left[i] = static_cast<int16_t>(bar.right[i - 1] + 1);
    bar.right[i] = static_cast<int16_t>(bar.left[i] + TextPixels(bar.titles[i]));
  }
  const std::size_t last = bar.count;
  // The last title is placed from the right edge instead: with maxX 639 and 4 characters it runs
  // from 606 to 638.
  bar.left[last] = static_cast<int16_t>(maxX - TextPixels(bar.titles[last]) - 1);
  bar.right[last] = static_cast<int16_t>(bar.left[last] + TextPixels(bar.titles[last]));
  // The bar's place is fixed, so the x and y passed in have no effect.
  bar.x1 = 1;
  bar.y1 = 1;
  bar.x2 = static_cast<uint16_t>(maxX - 1);
  bar.y2 = 16;
  bar.width = static_cast<uint16_t>(bar.x2 - bar.x1);
}

void InitPullDown(PullDownMenu& menu, uint16_t x, uint16_t y, uint16_t highlightColour,
                  uint16_t entryColour, uint16_t inkColour, uint16_t borderColour,
                  uint16_t paperColour, const std::vector<MenuItem>& items) {
  InitMenuBase(menu, x, y, highlightColour, entryColour, inkColour, borderColour, paperColour,
               items);
  menu.marks.fill(0);
  menu.previousMark = 0;
  menu.x2 = static_cast<uint16_t>(menu.x1 + menu.width);
  // Sixteen rows for each item and six for the margins: five items make y2 = y1 + 86.
  menu.y2 = static_cast<uint16_t>(menu.y1 + 16 * menu.count + 6);
  menu.imageSize =
      platform::ImageSize(static_cast<int16_t>(menu.x1), static_cast<int16_t>(menu.y1),
                          static_cast<int16_t>(menu.x2), static_cast<int16_t>(menu.y2));
  menu.captionImageSize =
      platform::ImageSize(static_cast<int16_t>(menu.x1), 0, static_cast<int16_t>(menu.x2), 21);
}

void InitScreenPullDown(PullDownMenu& menu, uint16_t x, uint16_t y,
                        const std::vector<MenuItem>& items) {
  // The colours are copied into the menu, so a later change of terminal.colours does not reach a
  // menu already built.
  const ColourRoles& c = terminal.colours;
  InitPullDown(menu, x, y, c.menuHighlightColour, c.menuItemColour, c.textColour, c.menuFrameColour,
               c.menuFillColour, items);
}

// --- Menu bar -------------------------------------------------------------------------------

void DrawMenuBar(MenuBar& bar) {
  HideMouse();
  SetBoxViewport(bar);
  platform::ClearViewPort();
  FillBox(bar);
  platform::SetColor(bar.entryColour);
  for (std::size_t i = 1; i <= bar.count; ++i) platform::OutTextXY(bar.left[i], 4, bar.titles[i]);
  // The repaint has removed the highlights, so the flags are cleared before DrawBarLabel, which
  // would otherwise XOR one onto the fresh bar.
  bar.lit.fill(false);
  DrawBarLabel(bar);
  ShowMouse();
}

void HighlightTitle(MenuBar& bar, int16_t i) {
  // The arrays have elements 0 to 11; any other number is turned away before it is used as an
  // index.
  if (i < 0 || i > static_cast<int16_t>(kMaxEntries + 1)) return;
  SetBoxViewport(bar);
  MouseCall(2);
  const auto k = static_cast<std::size_t>(i);
  XorHighlight(bar, bar.left[k], bar.right[k]);
  // Each call flips the highlight on the screen, and the flag flips with it so that DrawBarLabel
  // knows what to lay over the label.
  bar.lit[k] = !bar.lit[k];
  MouseCall(1);
}

void ShowBarLabel(MenuBar& bar, const std::vector<std::string>& choices) {
  bar.label.clear();
  // With a width of 637 and a start at column 501 the room is 137 pixels: 17 characters (136) fit,
  // 18 (144) do not. The first fitting text wins, so callers list the preferred form first.
  const int16_t room = static_cast<int16_t>(bar.width + 1 - LabelStart(bar));
  for (const std::string& text : choices) {
    if (TextPixels(text) <= room) {
      bar.label = text;
      break;
    }
  }
  // The label is already stored at this point, so a bar drawn later still shows it.
  if (bar.count == 0 || !platform::GraphicsActive()) return;
  // Drawing the label changes viewport, colours and line settings; the caller may be in the middle
  // of its own drawing and gets them back.
  const DrawingState state = SaveDrawingState();
  MouseCall(2);
  DrawBarLabel(bar);
  MouseCall(1);
  RestoreDrawingState(state);
}

void HitTestBar(MenuBar& bar, int16_t& i) {
  // The pointer column is compared with the bar-relative columns as they are.
  const int32_t x = terminal.mouseX;
  for (std::size_t k = 1; k <= bar.count; ++k) {
    // The space before the flush-right title satisfies the test for both its neighbours, and the
    // later k wins. With three titles, right[2] = 89 and left[3] = 606, column 300 gives 3.
    if (bar.right[k - 1] < x && x < bar.left[k + 1]) i = static_cast<int16_t>(k);
  }
}

bool BarKeys(MenuBar& bar, int16_t& i, uint8_t& key) {
  ReadMenuKey(key);
  switch (key) {
    case platform::key::Left:
      // Before any title is current i is 0, and both Left and Right then lead to title 1.
      i = std::max<int16_t>(static_cast<int16_t>(i - 1), 1);
      // The pointer has to follow, because the hit test after this call sets i from the pointer's
      // column again.
      SetMousePos(static_cast<uint16_t>(bar.left[static_cast<std::size_t>(i)] + 15), 10);
      break;
    case platform::key::Right:
      i = std::min<int16_t>(static_cast<int16_t>(i + 1), bar.count);
      SetMousePos(static_cast<uint16_t>(bar.left[static_cast<std::size_t>(i)] + 15), 10);
      break;
    case platform::key::Up:
      ReadMouse();
      SetMousePos(terminal.mouseX,
                  terminal.mouseY >= 2 ? static_cast<uint16_t>(terminal.mouseY - 2) : 0);
      break;
    case platform::key::Down:
      ReadMouse();
      SetMousePos(terminal.mouseX, static_cast<uint16_t>(terminal.mouseY + 2));
      return true;
    default: break;
  }
  return false;
}

state::LoopState TrackMenuBar(MenuBar& bar, const std::function<void()>& everyPass) {
  using state::LoopState;
  bar.result = 0;
  int16_t current = 0;
  int16_t previous = 0;
  LoopState loop = LoopState::idle;
  uint8_t key = ' ';
  do {
    platform::AtPictureWait();
    ReadMenuKey(key);
    if (key == kEsc) {
      bar.result = 0;
      // current equals the title lit at the end of the previous pass, so this takes the highlight
      // off; 0 stands for no title and shows nothing.
      HighlightTitle(bar, current);
      TellMenuClosed();
      // Back in the picture, as when the pointer leaves the bar downwards.
      return PointerOutOfBar() ? LoopState::leftBar : loop;
    }
    // "+" and "-" step the picture while the pointer merely rests on the bar, as after a
    // command that put it there.
    if (key == '+' || key == '-') {
      bar.result = 0;
      HighlightTitle(bar, current);
      return key == '+' ? LoopState::stepForward : LoopState::stepBack;
    }
    // Down ends the loop as chosen while result stays 0, unless a button or Enter picks a title in
    // the same pass.
    if (key == 0 && BarKeys(bar, current, key)) loop = LoopState::chosen;
    ReadMouse();
    HitTestBar(bar, current);
    if (current != previous) {
      HighlightTitle(bar, previous);
      HighlightTitle(bar, current);
      ShowDescription(bar.descriptions[static_cast<std::size_t>(current)], bar);
      TellMenu(bar, current);
    }
    if (terminal.mouseButtons == 1 || key == kEnter) {
      bar.result = current;
      loop = LoopState::chosen;
    }
    previous = current;
    // This comes after the choice, so a pointer at row 20 or below turns the answer into leftBar
    // even if result was just set. Rows 17 to 19, below the bar, are still tolerated.
    if (terminal.mouseY >= 20) loop = LoopState::leftBar;
    // Called while a title may be highlighted; the lit flags let the label be redrawn under it.
    if (everyPass && loop == LoopState::idle) everyPass();
  } while (loop != LoopState::leftBar && loop != LoopState::chosen);
  HighlightTitle(bar, current);
  TellMenuClosed();
  return loop;
}

// --- Pull-down menus ------------------------------------------------------------------------

namespace {

// Hides the pointer and saves the background of the current viewport with save; when memory
// is lacking the pointer is shown again and the answer is false.
bool HideAndSave(PullDownMenu& menu, void (*save)(PullDownMenu&)) {
  // After success the pointer stays hidden, and the caller shows it again once its drawing is
  // done.
  HideMouse();
  save(menu);
  if (!menu.saveFailed) return true;
  ShowMouse();
  return false;
}

// Gives SaveUnder the exact parameter type HideAndSave expects; a pointer to a function taking
// PopupBox& does not convert.
void SaveMenuUnder(PullDownMenu& menu) { SaveUnder(menu); }

void SetCaptionViewport(PullDownMenu& menu) {
  // The strip's last row is the menu's top row. The menu therefore has to be restored before the
  // caption, or its saved copy of that row would bring back a line of the strip.
  platform::SetViewPort(static_cast<int16_t>(menu.x1), static_cast<int16_t>(menu.y1 - 21),
                        static_cast<int16_t>(menu.x2), static_cast<int16_t>(menu.y1), true);
}

}  // namespace

void DrawPullDown(PullDownMenu& menu) {
  // Set before the save, which reads the pixels relative to this viewport.
  SetBoxViewport(menu);
  if (!HideAndSave(menu, SaveMenuUnder)) return;
  platform::ClearViewPort();
  FillBox(menu);
  DrawBoxFrame(menu);
  platform::SetColor(menu.entryColour);
  for (std::size_t i = 1; i <= menu.count; ++i) {
    platform::OutTextXY(14, static_cast<int16_t>(16 * i - 8), menu.titles[i]);
  }
  const std::string mark(1, kCheckMark);
  for (std::size_t k = 1; k <= 3; ++k) {
    // A mark holds an item number, not a flag: 2 puts the check mark on row 24, beside the second
    // title.
    if (menu.marks[k] != 0)
      platform::OutTextXY(5, static_cast<int16_t>(16 * menu.marks[k] - 8), mark);
  }
  ShowMouse();
}

void HighlightItem(PullDownMenu& menu, int16_t i) {
  SetBoxViewport(menu);
  ThickXorLines(menu.highlightColour);
  MouseCall(2);
  // Item 1 gives b = 3: five thick lines cover rows 5 to 19 and the thin one row 20. Item 2 starts
  // at row 21, so neighbouring highlights never share a row.
  const int16_t b = static_cast<int16_t>(16 * i - 13);
  const int16_t right = static_cast<int16_t>(menu.width - 2);
  for (int16_t k = 1; k <= 5; ++k) {
    platform::Line(1, static_cast<int16_t>(b + 3 * k), right, static_cast<int16_t>(b + 3 * k));
  }
  // Only the thickness changes here; XOR mode must last until the thin line is drawn.
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
  platform::Line(1, static_cast<int16_t>(b + 17), right, static_cast<int16_t>(b + 17));
  MouseCall(1);
  platform::SetWriteMode(platform::CopyPut);
}

bool HitTestMenu(PullDownMenu& menu, int16_t& i) {
  const int32_t x = terminal.mouseX;
  const int32_t y = terminal.mouseY;
  // The pointer may stray a little past the edges before the menu counts as left; in that margin i
  // can keep its value.
  const bool inside = menu.x1 - 2 < x && x < menu.x2 + 2 && menu.y1 - 8 <= y && y <= menu.y2 + 9;
  if (!inside) return false;
  for (int32_t k = 1; k <= menu.count; ++k) {
    // Item 1 takes rows y1 + 3 to y1 + 17 and item 2 y1 + 19 to y1 + 33; on the row between them i
    // stays as it was.
    if (menu.y1 + 16 * k - 14 < y && y < menu.y1 + 16 * k + 2) i = static_cast<int16_t>(k);
  }
  return true;
}

void MenuKeys(PullDownMenu& menu, int16_t& i, uint8_t& key) {
  ReadMenuKey(key);
  if (key == platform::key::Up) {
    i = std::max<int16_t>(static_cast<int16_t>(i - 1), 1);
  } else if (key == platform::key::Down) {
    i = std::min<int16_t>(static_cast<int16_t>(i + 1), menu.count);
  } else {
    return;
  }
  // Row 16 * i - 9 lies inside item i's zone, so the next hit test confirms the item the key
  // selected.
  SetMousePos(static_cast<uint16_t>(menu.x1 + 15), static_cast<uint16_t>(menu.y1 + 16 * i - 9));
}

state::LoopState OpenPullDown(PullDownMenu& menu) { return RunPullDown(menu, false); }

state::LoopState OpenPullDownKeepMark(PullDownMenu& menu) { return RunPullDown(menu, true); }

void SaveCaption(PullDownMenu& menu) {
  // Expects the caption viewport to be current. On failure ShowDescription switches to the status
  // line's viewport, so nothing may be drawn for the strip afterwards.
  menu.saveFailed = false;
  if (EnoughMemoryFor(menu.captionImageSize)) {
    menu.captionBuffer.assign(menu.captionImageSize, 0);
    platform::GetImage(0, 0, static_cast<int16_t>(menu.width), 21, menu.captionBuffer.data());
    return;
  }
  MemoryTones();
  ShowDescription(MemoryMessage(), menu);
  menu.saveFailed = true;
}

void ShowCaption(const std::string& text, PullDownMenu& menu) {
  SetCaptionViewport(menu);
  // Without a saved background the strip is not drawn, and HideCaption then finds no buffer to put
  // back.
  if (!HideAndSave(menu, SaveCaption)) return;
  platform::ClearViewPort();
  platform::SetColor(menu.borderColour);
  platform::Rectangle(0, 1, static_cast<int16_t>(menu.x2 - menu.x1), 20);
  platform::SetColor(menu.inkColour);
  platform::OutTextXY(10, 7, text);
  ShowMouse();
}

void HideCaption(PullDownMenu& menu) {
  // The flag saveFailed is shared with the menu's own background, which is saved after the
  // caption; whether the strip was saved is told by the buffer itself.
  if (menu.captionBuffer.empty()) return;
  SetCaptionViewport(menu);
  HideMouse();
  platform::PutImage(0, 0, menu.captionBuffer.data(), platform::CopyPut);
  menu.captionBuffer.clear();
  menu.captionBuffer.shrink_to_fit();
  ShowMouse();
}

void SetDescriptionViewport(MenuBase& menu) {
  platform::SetViewPort(menu.descX1, menu.descY1, menu.descX2, menu.descY2, true);
}

void ShowDescription(const std::string& text, MenuBase& menu) {
  SetDescriptionViewport(menu);
  platform::ClearViewPort();
  platform::SetColor(menu.inkColour);
  // Twenty characters on a screenWidth of 639 start at column 239. A text wider than the line
  // gives a negative start, which is raised to 0 so that its beginning stays visible.
  const int x = (menu.screenWidth - 8 * static_cast<int>(text.size())) / 2;
  platform::OutTextXY(static_cast<int16_t>(std::max(x, 0)), 4, text);
  platform::CurrentBackend().SetStatusText(platform::Utf8(text));
}

void TellMenu(const MenuBase& menu, int16_t current) {
  std::vector<std::string> entries;
  for (std::size_t i = 1; i <= menu.count && i <= kMaxEntries; ++i) {
    // The list passed on starts at index 0 while current stays 1-based: current 1 means
    // entries[0], and 0 goes with the empty list of a closed menu.
    entries.push_back(platform::Utf8(menu.titles[i]));
  }
  platform::CurrentBackend().SetMenuText(entries, current);
}

void TellMenuClosed() { platform::CurrentBackend().SetMenuText({}, 0); }

}  // namespace ui
