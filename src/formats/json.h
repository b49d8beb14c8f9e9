#pragma once
// The JSON value and writer of the state dump of the headless backend and the browser page.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "formats/json_fwd.h"

namespace platform {

// Serialises with two-blank indentation: short arrays of numbers (points) stay on one line,
// whole numbers are written without a fraction and others in the shortest form that reads back
// equal.
std::string DumpJson(const Json& value);

// Subsystems contribute to the headless dump by registering a section: the function adds its
// keys to the dump object. Sections are called in the order they were registered.
void RegisterDumpSection(std::function<void(Json&)> section);
Json BuildDump();
// Adds the registered sections' keys to an existing object, after the keys it has.
void AddDumpSections(Json& dump);

}  // namespace platform
