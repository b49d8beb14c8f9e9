// The writer of the state dumps: the layout the dumps have always had, whole numbers without a
// fraction and the shortest form that reads back equal, keys in the order they were set.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "formats/json.h"

namespace {

using platform::DumpJson;
using platform::Json;

// The expected text as a whole pins where lines break: objects with members and arrays holding an
// object are spread out, indented by two spaces a level, while number arrays, even nested ones,
// and empty containers stay on one line.
TEST(DumpJson, KeepsTheLayoutOfTheDumps) {
  Json point = Json::array({3, -4});
  Json dump = Json::object();
  dump["zeta"] = "ä \"q\"\n\x01";
  dump["alpha"] = Json::object();
  dump["flat"] = Json::array({1, 2.5, true});
  dump["points"] = Json::array({point, point});
  dump["nested"] = Json::array({Json::object({{"k", nullptr}})});
  dump["empty"] = Json::array();
  // Setting a key again changes its value but not its place, so zeta still comes first; the
  // escaped text it held before is checked on its own below.
  dump["zeta"] = "replaced in place";
  EXPECT_EQ(DumpJson(dump),
            "{\n"
            "  \"zeta\": \"replaced in place\",\n"
            "  \"alpha\": {},\n"
            "  \"flat\": [1, 2.5, true],\n"
            "  \"points\": [[3, -4], [3, -4]],\n"
            "  \"nested\": [\n"
            "    {\n"
            "      \"k\": null\n"
            "    }\n"
            "  ],\n"
            "  \"empty\": []\n"
            "}\n");
  EXPECT_EQ(DumpJson(Json("ä \"q\"\\\n\t\x01")), "\"ä \\\"q\\\"\\\\\\n\\t\\u0001\"\n");
}

TEST(DumpJson, WritesNumbersAsTheDumpsAlwaysHave) {
  struct Case {
    Json value;
    const char* text;
  };
  // Shortest means just enough digits to read back equal: 0.1 needs one, 0.1 + 0.2 needs
  // seventeen. Infinity and NaN have no JSON number and become null.
  const Case cases[] = {
      {Json(0.0L), "0"},
      {Json(320.0), "320"},
      {Json(4.8e-8L), "4.8e-08"},
      {Json(1.0 / 3), "0.3333333333333333"},
      {Json(0.1 + 0.2), "0.30000000000000004"},
      {Json(0.1), "0.1"},
      {Json(1e15), "1e+15"},
      {Json(static_cast<int16_t>(-240)), "-240"},
      {Json(static_cast<unsigned long long>(3840)), "3840"},
      {Json(std::numeric_limits<double>::infinity()), "null"},
      {Json(std::nan("")), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(DumpJson(c.value), std::string(c.text) + "\n") << c.text;
}

}  // namespace
