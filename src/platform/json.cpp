/*
 * Builds a tree of JSON values and writes it out as indented text. Push and Set grow the tree, and
 * DumpTo walks it recursively, appending to one string. Subsystems put functions into a shared
 * list, and BuildDump runs them over a fresh object, so they must be registered before it is
 * called.
 */
#include "platform/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

// Turns the value into an array whatever it was before. The returned reference points into the
// vector, so a later Push on the same array may invalidate it.
Json& Json::Push(Json value) {
  kind_ = Kind::Array;
  items_.push_back(std::move(value));
  return items_.back();
}

// A linear search keeps keys unique: a repeated key gets the new value but stays at its old place.
// Adding a new key may invalidate references returned earlier.
Json& Json::Set(const std::string& key, Json value) {
  kind_ = Kind::Object;
  for (auto& m : members_) {
    if (m.first == key) {
      m.second = std::move(value);
      return m.second;
    }
  }
  members_.emplace_back(key, std::move(value));
  return members_.back().second;
}

const Json* Json::Find(const std::string& key) const {
  for (const auto& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

namespace {

void DumpString(std::string& out, const std::string& s) {
  out += '"';
  // Unsigned bytes keep the parts of UTF-8 characters, 0x80 and up, out of the control code test
  // below; they pass through unchanged.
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

void DumpNumber(std::string& out, double v, bool integral) {
  // JSON has no form for infinity or NaN, so both are written as null.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[40];
  if (integral || (v == std::floor(v) && std::fabs(v) < 1e15)) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    // Fifteen digits are enough for 0.1, a third needs sixteen, and seventeen bring back any
    // double.
    for (int precision = 15; precision <= 17; ++precision) {
      std::snprintf(buf, sizeof buf, "%.*g", precision, v);
      if (std::strtod(buf, nullptr) == v) break;
    }
  }
  out += buf;
}

void Indent(std::string& out, int n) { out.append(static_cast<std::size_t>(n) * 2, ' '); }

// Decides whether DumpTo keeps an array on one line: [[1, 2], [3, 4]] stays flat, while an object
// inside, or a third level of arrays, breaks it up.
bool IsFlat(const std::vector<Json>& items) {
  for (const auto& i : items)
    if (i.kind() == Json::Kind::Array || i.kind() == Json::Kind::Object) {
      // Short arrays of numbers (points) stay on one line; anything nested is indented.
      if (i.kind() == Json::Kind::Object) return false;
      for (const auto& j : i.Items())
        if (j.kind() == Json::Kind::Array || j.kind() == Json::Kind::Object) return false;
    }
  return true;
}

}  // namespace

void Json::DumpTo(std::string& out, int indent) const {
  switch (kind_) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += bool_ ? "true" : "false"; break;
    case Kind::Number: DumpNumber(out, number_, integral_); break;
    case Kind::String: DumpString(out, string_); break;
    case Kind::Array: {
      if (items_.empty()) { out += "[]"; break; }
      const bool flat = IsFlat(items_);
      out += '[';
      for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += flat ? ", " : ",";
        // The opening bracket goes where the caller stands, after a key or an indent, so just the
        // items and the closing bracket are indented here.
        if (!flat) { out += '\n'; Indent(out, indent + 1); }
        items_[i].DumpTo(out, indent + 1);
      }
      if (!flat) { out += '\n'; Indent(out, indent); }
      out += ']';
      break;
    }
    case Kind::Object: {
      if (members_.empty()) { out += "{}"; break; }
      out += '{';
      for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ',';
        out += '\n';
        Indent(out, indent + 1);
        DumpString(out, members_[i].first);
        out += ": ";
        members_[i].second.DumpTo(out, indent + 1);
      }
      out += '\n';
      Indent(out, indent);
      out += '}';
      break;
    }
  }
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(out, 0);
  out += '\n';
  return out;
}

namespace {
std::vector<std::function<void(Json&)>>& Sections() {
  // Being local to the function, the list is constructed at first use, so even a static
  // initialiser in another source file can register a section.
  static std::vector<std::function<void(Json&)>> sections;
  return sections;
}
}  // namespace

void RegisterDumpSection(std::function<void(Json&)> section) {
  Sections().push_back(std::move(section));
}

void AddDumpSections(Json& dump) {
  // A section must not register another one while it runs: the list could move under this loop.
  for (auto& s : Sections()) s(dump);
}

Json BuildDump() {
  Json dump = Json::Object();
  AddDumpSections(dump);
  return dump;
}

}  // namespace platform
