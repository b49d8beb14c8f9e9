#pragma once
// The user-interface kit's part of the headless state dump.
#include "formats/json_fwd.h"
#include "ui/menu.h"

namespace ui {

// Adds "mouse" {present, visible, buttons, x, y}.
void DumpState(platform::Json& dump);
// Entry texts and descriptions (UTF-8), count and result of a menu.
platform::Json MenuToJson(const MenuBase& menu);
// The same with the check marks of a pull-down menu.
platform::Json MenuToJson(const PullDownMenu& menu);

}  // namespace ui
