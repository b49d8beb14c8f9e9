/*
 * Shows the info text as a scrollable full-screen page over whatever graphics are on the screen,
 * then puts the old picture back. ShowHelp saves the drawing state and the screen image, lets
 * HelpView draw and read keys until one closes it, and restores both on the way out. The text
 * comes from HelpLines, which cuts it into lines and keeps them per language. Text positions
 * assume the default font at size 1, eight pixels a character.
 */
#include "ui/help_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/console.h"
#include "platform/cp437.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace ui {

namespace {

// The bands of the help screen: a title band as high as the menu bar, a hint band as high as
// the status line, the text between them at ten rows a line.
constexpr int16_t bandHeight = 18;
constexpr int16_t lineHeight = 10;
constexpr int16_t textLeft = 8;
constexpr int16_t textTop = 6;

using lang::Tr;

// Holds the scroll position; top_ stays between 0 and the last position that still fills the page,
// so drawing never indexes outside the lines.
class HelpView {
 public:
  HelpView()
      : maxX_(platform::GetMaxX()),
        maxY_(platform::GetMaxY()),
        rows_(std::max(1, (maxY_ + 1 - 2 * bandHeight - textTop) / lineHeight)) {}

  // The bands come before DrawText, because DrawText writes its line counter into the title band.
  void DrawAll() {
    platform::SetViewPort(0, 0, maxX_, maxY_, true);
    platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
    platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 1);
    platform::SetWriteMode(platform::CopyPut);
    Band(0, terminal.colours.barFillColour);
    Band(static_cast<int16_t>(maxY_ - bandHeight + 1), 0);
    platform::SetColor(terminal.colours.barTitleColour);
    platform::OutTextXY(4, 5, platform::Cp437(Tr(" ORVANTIS  -  Hilfe")));
    const std::string hint =
        platform::Cp437(Tr("Pfeiltasten, Bild auf / Bild ab: blättern      ESC oder F1: zurück"));
    // CP437 has one byte per character, so size() gives the width: 60 characters on 640 pixels
    // start at (640 - 480) / 2 = 80. A hint wider than the screen starts at 0.
    const int16_t hintX =
        static_cast<int16_t>(std::max(0, (maxX_ + 1 - 8 * static_cast<int>(hint.size())) / 2));
    platform::SetColor(terminal.colours.textColour);
    platform::OutTextXY(hintX, static_cast<int16_t>(maxY_ - bandHeight + 6), hint);
    DrawText();
  }

  // Handles one key; false when it closes the help.
  bool Key() {
    const uint8_t c = platform::ReadKey();
    if (c == platform::key::Esc) return false;
    if (c != 0) return true;
    // A zero byte announces an extended key whose code follows; it must be read here or it would
    // pass for the next key.
    const uint8_t second = platform::ReadKey();
    const int last = std::max(0, static_cast<int>(HelpLines().size()) - rows_);
    int top = top_;
    switch (second) {
      case platform::key::F1: return false;
      case platform::key::Up: --top; break;
      case platform::key::Down: ++top; break;
      case platform::key::PageUp: top -= rows_; break;
      case platform::key::PageDown: top += rows_; break;
      case platform::key::Home: top = 0; break;
      case platform::key::End: top = last; break;
      default: break;
    }
    top = std::clamp(top, 0, last);
    if (top != top_) {
      top_ = top;
      DrawText();
    }
    return true;
  }

 private:
  void Band(int16_t y1, uint16_t fill) {
    platform::SetViewPort(0, 0, maxX_, maxY_, true);
    platform::SetFillStyle(platform::SolidFill, fill);
    platform::Bar(0, y1, maxX_, static_cast<int16_t>(y1 + bandHeight - 1));
    platform::SetColor(terminal.colours.frameColour);
    platform::Rectangle(0, y1, maxX_, static_cast<int16_t>(y1 + bandHeight - 1));
  }

  // The text area with the lines from top_ on, and where they are in the whole text.
  void DrawText() {
    const auto& lines = HelpLines();
    const int16_t y1 = bandHeight, y2 = static_cast<int16_t>(maxY_ - bandHeight);
    // The viewport moves the origin to the top of the text area, so the coordinates below are
    // relative to it.
    platform::SetViewPort(0, y1, maxX_, y2, true);
    platform::SetFillStyle(platform::SolidFill, terminal.colours.menuFillColour);
    platform::Bar(0, 0, maxX_, static_cast<int16_t>(y2 - y1));
    platform::SetColor(terminal.colours.menuFrameColour);
    platform::Rectangle(0, 0, maxX_, static_cast<int16_t>(y2 - y1));
    platform::SetColor(terminal.colours.menuItemColour);
    for (int i = 0; i < rows_ && top_ + i < static_cast<int>(lines.size()); ++i) {
      platform::OutTextXY(textLeft, static_cast<int16_t>(textTop + lineHeight * i),
                          lines[static_cast<std::size_t>(top_ + i)]);
    }

    const int shownLast = std::min(static_cast<int>(lines.size()), top_ + rows_);
    const std::string where = platform::Cp437(lang::Fill(
        Tr("Zeile {} - {} von {} "),
        {std::to_string(top_ + 1), std::to_string(shownLast), std::to_string(lines.size())}));
    platform::SetViewPort(0, 0, maxX_, maxY_, true);
    platform::SetFillStyle(platform::SolidFill, terminal.colours.barFillColour);
    // The counter changes length while scrolling, so a field of 24 characters is cleared first;
    // the bar stays one pixel inside the band to spare its frame.
    const int16_t whereX = static_cast<int16_t>(maxX_ - 8 * 24);
    platform::Bar(whereX, 1, static_cast<int16_t>(maxX_ - 1), static_cast<int16_t>(bandHeight - 2));
    platform::SetColor(terminal.colours.barTitleColour);
    platform::OutTextXY(static_cast<int16_t>(maxX_ - 8 * static_cast<int>(where.size())), 5, where);
  }

  // rows_ is computed from maxY_, so it must stay declared after it: members are initialised in
  // declaration order.
  int16_t maxX_, maxY_;
  int rows_;
  int top_ = 0;
};

}  // namespace

// The outer vector never changes size, so the returned reference stays valid when the language
// changes.
const std::vector<std::string>& HelpLines() {
  // The info file of each language, cut into lines once.
  static std::vector<std::vector<std::string>> byLanguage(lang::LanguageCount());
  std::vector<std::string>& lines = byLanguage[lang::CurrentLanguage()];
  if (lines.empty()) {
    std::vector<std::string>& out = lines;
    const std::string text = platform::Cp437(lang::InfoText());
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      // A last line without a newline still counts, while a final newline adds no empty line.
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(std::move(line));
      start = end + 1;
    }
  }
  return lines;
}

void ShowHelp() {
  if (!platform::GraphicsActive()) return;
  // Must precede the first viewport change, or the caller's own settings would be lost.
  const DrawingState state = SaveDrawingState();
  const int16_t maxX = platform::GetMaxX(), maxY = platform::GetMaxY();
  platform::SetViewPort(0, 0, maxX, maxY, true);
  std::vector<uint8_t> screen(platform::ImageSize(0, 0, maxX, maxY));
  // The pointer is hidden by the driver directly, so that the program's own count of it is
  // left alone.
  MouseCall(2);
  platform::GetImage(0, 0, maxX, maxY, screen.data());
  struct Restore {
    const DrawingState& state;
    const std::vector<uint8_t>& screen;
    ~Restore() {
      // A window closed while the help is shown ends the program with graphics closed.
      if (!platform::GraphicsActive()) return;
      // PutImage works relative to the viewport, so the full screen is set first and the caller's
      // state comes back only afterwards.
      platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
      platform::PutImage(0, 0, screen.data(), platform::CopyPut);
      RestoreDrawingState(state);
      MouseCall(1);
    }
  } restore{state, screen};

  HelpView view;
  view.DrawAll();
  while (view.Key()) {
  }
}

void InstallHelpKey() { platform::SetHelpKeyHandler(&ShowHelp); }

}  // namespace ui
