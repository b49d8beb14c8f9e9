/*
 * Writes JSON values as indented text and builds the state dump from functions registered
 * beforehand. DumpTo walks a value recursively and appends to one string, which DumpJson owns and
 * ends with a newline. The registered functions sit in one list for the whole program. BuildDump
 * runs them on a new object and AddDumpSections on one the caller has, so a section must be
 * registered before the dump is built to appear in it.
 */
#include "formats/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

void DumpString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void DumpNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[40];
  // Below 1e15 a double holds whole numbers exactly, so 3.0 is written as 3 with no digit lost.
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    // Seventeen digits restore a double exactly, so the last try succeeds at the latest: 0.1 is
    // done at 15, while 0.1 + 0.2 needs 17 and gives 0.30000000000000004.
    for (int precision = 15; precision <= 17; ++precision) {
      std::snprintf(buf, sizeof buf, "%.*g", precision, v);
      if (std::strtod(buf, nullptr) == v) break;
    }
  }
  out += buf;
}

void Indent(std::string& out, int n) { out.append(static_cast<std::size_t>(n) * 2, ' '); }

bool IsFlat(const Json& items) {
  for (const auto& i : items)
    if (i.is_structured()) {
      // Short arrays of numbers (points) stay on one line; anything nested is indented.
      if (i.is_object()) return false;
      // Two levels of arrays may share a line, so [[1, 2], [3, 4]] stays flat; a third level or an
      // object breaks it up.
      for (const auto& j : i)
        if (j.is_structured()) return false;
    }
  return true;
}

void DumpTo(const Json& value, std::string& out, int indent) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: out += "null"; break;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: out += value.dump(); break;
    case Json::value_t::number_float: DumpNumber(out, value.get<double>()); break;
    case Json::value_t::string: DumpString(out, value.get_ref<const std::string&>()); break;
    case Json::value_t::binary: out += "[]"; break;
    case Json::value_t::array: {
      if (value.empty()) {
        out += "[]";
        break;
      }
      const bool flat = IsFlat(value);
      out += '[';
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (i) out += flat ? ", " : ",";
        if (!flat) {
          out += '\n';
          Indent(out, indent + 1);
        }
        DumpTo(value[i], out, indent + 1);
      }
      if (!flat) {
        out += '\n';
        Indent(out, indent);
      }
      out += ']';
      break;
    }
    case Json::value_t::object: {
      if (value.empty()) {
        out += "{}";
        break;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        out += '\n';
        Indent(out, indent + 1);
        DumpString(out, key);
        out += ": ";
        DumpTo(member, out, indent + 1);
      }
      out += '\n';
      Indent(out, indent);
      out += '}';
      break;
    }
  }
}

}  // namespace

std::string DumpJson(const Json& value) {
  std::string out;
  DumpTo(value, out, 0);
  out += '\n';
  return out;
}

namespace {
// The list is built at the first call, so registering from a static initialiser does not depend on
// the order in which source files are initialised.
std::vector<std::function<void(Json&)>>& Sections() {
  static std::vector<std::function<void(Json&)>> sections;
  return sections;
}
}  // namespace

void RegisterDumpSection(std::function<void(Json&)> section) {
  Sections().push_back(std::move(section));
}

void AddDumpSections(Json& dump) {
  for (auto& s : Sections()) s(dump);
}

Json BuildDump() {
  Json dump = Json::object();
  AddDumpSections(dump);
  return dump;
}

}  // namespace platform
