#pragma once
// The JSON value of the state dumps, for headers that only name it.
#include <nlohmann/json_fwd.hpp>

namespace platform {

// Objects keep the order in which keys are set. Texts are UTF-8 (convert program texts with
// Utf8 from cp437.h first).
using Json = nlohmann::ordered_json;

}  // namespace platform
