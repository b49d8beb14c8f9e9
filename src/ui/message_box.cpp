/*
 * Runs two modal dialogs over the screen: a one-line message and a scrolling choice of files. Both
 * remember the graphics settings, draw over part of the screen, poll mouse and keyboard in a loop,
 * then put screen and settings back. The file list collects the names on disk once and then moves
 * a window of eight over them: rows.top picks the first, ShowNames copies them into the menu
 * titles and DrawFileRows paints those.
 */
#include "ui/message_box.h"

#include <algorithm>

#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/files.h"
#include "platform/cp437.h"
#include "ui/mouse.h"

namespace ui {

namespace {

constexpr std::size_t kFileNameCapacity = 12;
// The mark at the end of a name cut to its row.
constexpr char kCutMark = '~';
constexpr std::size_t kFirstNameRow = 2;
constexpr std::size_t kNameRows = 8;
constexpr int16_t kUpperScrollRow = 1;
constexpr int16_t kLowerScrollRow = 10;

// The graphics settings a dialog changes and puts back.
struct GraphicsSettings {
  platform::ViewPortType viewport{};
  platform::LineSettingsType line{};
  platform::FillSettingsType fill{};
  uint16_t colour = 0;
};

GraphicsSettings RememberSettings() {
  GraphicsSettings s;
  platform::GetViewSettings(s.viewport);
  platform::GetLineSettings(s.line);
  platform::GetFillSettings(s.fill);
  s.colour = platform::GetColor();
  return s;
}

void RestoreSettings(const GraphicsSettings& s) {
  platform::SetViewPort(s.viewport.x1, s.viewport.y1, s.viewport.x2, s.viewport.y2,
                        s.viewport.clip);
  platform::SetLineStyle(s.line.lineStyle, s.line.pattern, s.line.thickness);
  platform::SetFillStyle(s.fill.pattern, s.fill.colour);
  platform::SetColor(s.colour);
  // The write mode is not among the remembered settings, so it is CopyPut afterwards whatever it
  // was before.
  platform::SetWriteMode(platform::CopyPut);
}

// With top 1, names 1 to 8 go to titles 2 to 9. Slots past rows.found are empty strings, so a
// short list leaves blank rows.
void ShowNames(const FileListRows& rows, PullDownMenu& menu) {
  for (std::size_t r = 0; r < kNameRows; ++r) {
    menu.titles[kFirstNameRow + r] = rows.names[static_cast<std::size_t>(rows.top) + r];
  }
}

void SetMouseInMenu(PullDownMenu& menu, int dx, int y) {
  SetMousePos(static_cast<uint16_t>(menu.x1 + dx), static_cast<uint16_t>(y));
}

}  // namespace

void MessageBox(uint16_t x, uint16_t y, uint16_t textColour, uint16_t fillColour,
                const std::string& text, PopupBox& box) {
  const GraphicsSettings settings = RememberSettings();
  box.inkColour = textColour;
  box.paperColour = fillColour;
  box.x1 = x;
  // Eight pixels a character and a margin of 20 on each side: ten characters give 120.
  box.x2 = static_cast<uint16_t>(x + 8 * text.size() + 40);
  box.y1 = y;
  box.y2 = static_cast<uint16_t>(y + 60);
  box.width = static_cast<uint16_t>(box.x2 - box.x1);
  box.imageSize = platform::ImageSize(static_cast<int16_t>(box.x1), static_cast<int16_t>(box.y1),
                                      static_cast<int16_t>(box.x2), static_cast<int16_t>(box.y2));
  SetBoxViewport(box);
  SaveUnder(box);
  FillBox(box);
  DrawBoxFrame(box);
  platform::SetColor(textColour);
  platform::OutTextXY(20, 20, text);
  platform::OutTextXY(20, 45, platform::Cp437(lang::Tr("Weiter: Taste")));
  // Without this the click or key that led here could close the box at once.
  ClearInput();
  do {
    ReadMouse();
  } while (terminal.mouseButtons == 0 && !platform::KeyPressed());
  RestoreUnder(box);
  RestoreSettings(settings);
}

void DrawFileRows(PullDownMenu& menu) {
  HideMouse();
  platform::SetViewPort(static_cast<int16_t>(menu.x1), static_cast<int16_t>(menu.y1 + 19),
                        static_cast<int16_t>(menu.x2), static_cast<int16_t>(menu.y2 - 16), true);
  platform::ClearViewPort();
  platform::SetFillStyle(platform::SolidFill, menu.paperColour);
  // Coordinates count from the viewport's corner: its last row is (y2 - 16) - (y1 + 19) = y2 - y1
  // - 35, and the bar stops one short of it.
  platform::Bar(1, 1, static_cast<int16_t>(menu.x2 - menu.x1 - 1),
                static_cast<int16_t>(menu.y2 - menu.y1 - 36));
  platform::SetColor(menu.entryColour);
  for (std::size_t r = kFirstNameRow; r < kFirstNameRow + kNameRows; ++r) {
    platform::OutTextXY(35, static_cast<int16_t>(16 * r - 25), menu.titles[r]);
  }
  ShowMouse();
}

void ScrollListUp(FileListRows& rows, PullDownMenu& menu) {
  rows.top = std::max<int16_t>(static_cast<int16_t>(rows.top - 1), 1);
  ShowNames(rows, menu);
  DrawFileRows(menu);
  rows.current = 2;
  HighlightItem(menu, 2);
  // The pointer follows to row 2; left on row 1 it could make that row current again in the next
  // pass.
  SetMouseInMenu(menu, 50, menu.y1 + 20);
}

void ScrollListDown(FileListRows& rows, PullDownMenu& menu) {
  // The last row shows name top + 7, so with 10 found top stops at 3 and row 9 shows name 10.
  if (rows.top + 1 + 7 <= rows.found) ++rows.top;
  ShowNames(rows, menu);
  DrawFileRows(menu);
  rows.current = 9;
  HighlightItem(menu, 9);
  SetMouseInMenu(menu, 50, menu.y2 - 20);
}

void FileList(std::string& name, uint16_t capacity, PullDownMenu& menu, const std::string& prefix,
              bool (*listed)(std::string_view)) {
  FileListRows rows;
  platform::SearchRec rec;
  for (int error = platform::FindFirst(name, rec);
       error == platform::dosOk && rows.found < kMaxListedFiles; error = platform::FindNext(rec)) {
    if (listed && !listed(rec.name)) continue;
    // Counted up first, so index 0 stays unused and result 0 can mean that nothing was chosen.
    const auto row = static_cast<std::size_t>(++rows.found);
    rows.entries[row] = rec.name;
    rows.names[row] = rec.name.size() <= kFileNameCapacity
                          ? rec.name
                          : rec.name.substr(0, kFileNameCapacity - 1) + kCutMark;
  }
  ShowNames(rows, menu);

  const GraphicsSettings settings = RememberSettings();
  DrawPullDown(menu);
  if (menu.saveFailed) {
    platform::Delay(2000);
    RestoreSettings(settings);
    return;
  }
  DrawFileRows(menu);
  // The click that opened the list must be over, or the first pass would take it as a choice.
  do {
    ReadMouse();
  } while (terminal.mouseButtons != 0);
  // The loop ends when HitTestMenu returns false, so the pointer starts inside the menu.
  SetMouseInMenu(menu, 25, menu.y1 + 24);
  ShowMouse();

  rows.current = 1;
  rows.previous = 1;
  menu.result = 0;
  bool done = false;
  uint8_t key = ' ';
  HighlightItem(menu, 1);
  TellMenu(menu, 1);
  do {
    platform::AtPictureWait();
    ReadMouse();
    if (!HitTestMenu(menu, rows.current)) done = true;
    if (platform::KeyPressed()) key = platform::ReadKey();
    if (key == 0) MenuKeys(menu, rows.current, key);
    if (key == platform::key::Esc) {
      menu.result = 0;
      done = true;
    }
    // Comes before the choice below: a scroll row is turned into row 2 or 9 first and so is not
    // chosen itself.
    if (rows.current == kUpperScrollRow) ScrollListUp(rows, menu);
    if (rows.current == kLowerScrollRow) ScrollListDown(rows, menu);
    if (rows.current != rows.previous) {
      HighlightItem(menu, rows.previous);
      HighlightItem(menu, rows.current);
      ShowDescription(menu.descriptions[static_cast<std::size_t>(rows.current)], menu);
      TellMenu(menu, rows.current);
    }
    if (terminal.mouseButtons == 1 || key == platform::key::Enter) {
      // Row 2 shows name top, hence the 2: row 5 with top 3 is name 6.
      menu.result = static_cast<int16_t>(rows.current + rows.top - 2);
      menu.marks[1] = static_cast<uint8_t>(rows.current);
      done = true;
    }
    rows.previous = rows.current;
  } while (!done);
  HideMouse();
  WaitButtonsUp();
  RestoreUnder(menu);
  TellMenuClosed();
  RestoreSettings(settings);

  // A blank row leads to an empty name: with 3 names found, row 7 gives index 6 and name comes
  // back empty. The range is tested first, which keeps the index within the array.
  const bool named = menu.result >= 1 && menu.result <= kMaxListedFiles &&
                     !rows.names[static_cast<std::size_t>(menu.result)].empty();
  name = named ? CutText(prefix + rows.entries[static_cast<std::size_t>(menu.result)], capacity)
               : std::string();
}

}  // namespace ui
