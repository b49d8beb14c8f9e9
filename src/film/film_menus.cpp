#include "film/film_menus.h"

#include <vector>

#include "film/film_choose.h"
#include "lang/catalogue.h"
#include "platform/cp437.h"

namespace film {

namespace {

using lang::N_;

// One entry of the film length menu: its text and the frames per period it records, in tens.
// The entries between the first and the last are ditto marks, the same in every language.
struct LengthEntry {
  const char* title;
  int16_t tens;
};

const LengthEntry kLengths[] = {
    {N_("10 Bilder pro Periode"), 1},
    {"  20    \" ", 2},
    {"  30    \" ", 3},
    {"  40    \" ", 4},
    {"  50    \" ", 5},
    {"  60    \" ", 6},
    {"  70    \" ", 7},
    {"  80    \" ", 8},
    {"  90    \" ", 9},
    {N_(" 100  Bilder   "), 10},
};

const char* const kLengthDescription = N_("Zahl   der   Bilder   pro   Periode.");

ui::MenuItem Item(const char* title, const char* description) {
  return {platform::Cp437(lang::Tr(title)), platform::Cp437(lang::Tr(description))};
}

}  // namespace

void BuildFilmLengthMenu(ui::PullDownMenu& menu, uint16_t x, uint16_t y) {
  std::vector<ui::MenuItem> items;
  for (const LengthEntry& entry : kLengths) items.push_back(Item(entry.title, kLengthDescription));
  ui::InitScreenPullDown(menu, x, y, items);
}

void BuildFilmListMenu(ui::PullDownMenu& menu, uint16_t x, uint16_t y) {
  // The heading, eight rows for the names and the row that scrolls the list on.
  std::vector<ui::MenuItem> items{{LoadHeading(), ""}};
  for (int i = 2; i <= 9; ++i) {
    items.push_back(
        Item("              ",
             N_("             Auswählen   -   Laden mit Return oder linker Maustaste    ")));
  }
  items.push_back(Item("vvv         vvv  ", ""));
  ui::InitScreenPullDown(menu, x, y, items);
}

int16_t TensOfFramesChosen(const ui::PullDownMenu& menu) {
  const auto chosen = static_cast<std::size_t>(menu.result);
  return chosen >= 1 && chosen <= std::size(kLengths) ? kLengths[chosen - 1].tens : 0;
}

}  // namespace film
