#include "ui/ui_dump.h"

#include "platform/cp437.h"
#include "ui/mouse.h"

namespace ui {

void DumpState(platform::Json& dump) {
  platform::Json mouse = platform::Json::Object();
  mouse.Set("present", mousePresent);
  mouse.Set("visible", mouseVisible);
  mouse.Set("buttons", static_cast<int>(mouseButtons));
  mouse.Set("x", static_cast<int>(mouseX));
  mouse.Set("y", static_cast<int>(mouseY));
  dump.Set("mouse", std::move(mouse));
}

platform::Json MenuToJson(const MenuBase& menu) {
  platform::Json entries = platform::Json::Array();
  for (std::size_t i = 1; i <= menu.count && i <= kMaxEntries; ++i) {
    platform::Json entry = platform::Json::Object();
    entry.Set("text", platform::Utf8(menu.titles[i]));
    entry.Set("description", platform::Utf8(menu.descriptions[i]));
    entries.Push(std::move(entry));
  }
  platform::Json json = platform::Json::Object();
  json.Set("count", static_cast<int>(menu.count));
  json.Set("result", static_cast<int>(menu.result));
  json.Set("entries", std::move(entries));
  return json;
}

platform::Json MenuToJson(const PullDownMenu& menu) {
  platform::Json json = MenuToJson(static_cast<const MenuBase&>(menu));
  platform::Json marks = platform::Json::Array();
  for (std::size_t k = 1; k <= 3; ++k) marks.Push(static_cast<int>(menu.marks[k]));
  json.Set("marks", std::move(marks));
  return json;
}

}  // namespace ui
