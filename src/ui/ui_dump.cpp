/*
 * Turns the terminal's mouse state and a menu's contents into JSON, with strings passed through
 * Utf8 first.
 */
#include "ui/ui_dump.h"

#include "formats/json.h"
#include "platform/cp437.h"
#include "ui/mouse.h"

namespace ui {

void DumpState(platform::Json& dump) {
  platform::Json mouse = platform::Json::object();
  mouse["present"] = terminal.mousePresent;
  mouse["visible"] = terminal.mouseVisible;
  mouse["buttons"] = static_cast<int>(terminal.mouseButtons);
  mouse["x"] = static_cast<int>(terminal.mouseX);
  mouse["y"] = static_cast<int>(terminal.mouseY);
  // Sets only this key, so whatever else the caller has put into dump stays.
  dump["mouse"] = std::move(mouse);
}

platform::Json MenuToJson(const MenuBase& menu) {
  platform::Json entries = platform::Json::array();
  // Entries are numbered from 1; a count of 0 gives an empty array, and one above kMaxEntries is
  // cut there.
  for (std::size_t i = 1; i <= menu.count && i <= kMaxEntries; ++i) {
    platform::Json entry = platform::Json::object();
    entry["text"] = platform::Utf8(menu.titles[i]);
    entry["description"] = platform::Utf8(menu.descriptions[i]);
    entries.push_back(std::move(entry));
  }
  platform::Json json = platform::Json::object();
  json["count"] = static_cast<int>(menu.count);
  json["result"] = static_cast<int>(menu.result);
  json["entries"] = std::move(entries);
  return json;
}

platform::Json MenuToJson(const PullDownMenu& menu) {
  // The cast selects the MenuBase overload; without it this function would call itself without
  // end.
  platform::Json json = MenuToJson(static_cast<const MenuBase&>(menu));
  platform::Json marks = platform::Json::array();
  // Marks count from 1 too, so marks[1] lands at JSON index 0.
  for (std::size_t k = 1; k <= 3; ++k) marks.push_back(static_cast<int>(menu.marks[k]));
  json["marks"] = std::move(marks);
  return json;
}

}  // namespace ui
