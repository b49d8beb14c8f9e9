/*
 * Supplies German bar and pull-down items and builds menus from them, with the colours that
 * ui::terminal holds at the moment of the call.
 */
#pragma once
// Menus like the program's own, built with the colours of the current scheme.
#include "platform/cp437.h"
#include "ui/menu.h"
#include "ui_fixture.h"

namespace uitest {

// An umlaut shrinks from two UTF-8 bytes to one, so the string's length equals its character
// cells, from which the menus compute their widths.
inline std::string C(const char* utf8) { return platform::Cp437(utf8); }

// The last title is a blank and not an empty string, because an empty title after the first would
// end the count; this way the bar has 7 titles.
inline std::vector<ui::MenuItem> BarItems() {
  return {{C("   Datei "), C(" D a t e n v e r w a l t u n g ")},
          {C("   Service "), C(" Verschiedene  Einstellungen  vornehmen. ")},
          {C("   Bildbereich "), C(" Betrachtungsausschnitt  einstellen.")},
          {C("   Anzeige  "),
           C(" Festlegen, welche Darstellung des Dipolfeldes gezeigt werden soll. ")},
          {C("    Film   "),
           C("E r s t e l l e n,   Z e i g e n,   V e r w a l t e n   von   F i l m e n")},
          {C("  Rechnung  "), C("Mit   \" + \"  - T A S T E    einen   Zeitschritt   weiter.")},
          {C(" "), ""}};
}

// The first title is the widest, 17 characters against 16, and so sets the width of the pull-down:
// 8 * 17 + 15 = 151 pixels.
inline std::vector<ui::MenuItem> RangeItems() {
  return {{C(" 1  Wellenlänge  "), C("   ca.  1  Wellenlänge  füllt  den  Bildausschnitt.")},
          {C(" 2  Wellenlängen"), C("   ca.  2  Wellenlängen  füllen  den  Bildausschnitt.")},
          {C(" 3  Wellenlängen"), C("   ca.  3  Wellenlängen  füllen  den  Bildausschnitt.")},
          {C(" 6  Wellenlängen"), C("   ca.  6  Wellenlängen  füllen  den  Bildausschnitt.")}};
}

inline void BuildBar(ui::MenuBar& bar) {
  const ui::ColourRoles& c = ui::terminal.colours;
  ui::InitMenuBar(bar, 0, 0, c.barHighlightColour, c.barTitleColour, c.textColour,
                  c.menuFrameColour, c.barFillColour, BarItems());
}

inline void BuildPullDown(ui::PullDownMenu& menu, uint16_t x, uint16_t y,
                          const std::vector<ui::MenuItem>& items) {
  const ui::ColourRoles& c = ui::terminal.colours;
  ui::InitPullDown(menu, x, y, c.menuHighlightColour, c.menuItemColour, c.textColour,
                   c.menuFrameColour, c.menuFillColour, items);
}

}  // namespace uitest
