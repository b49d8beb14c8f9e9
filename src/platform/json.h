#pragma once
// A small JSON value for the state dump of the headless backend. Texts are UTF-8 (convert
// program texts with Utf8 from cp437.h first). Objects keep the order in which keys are set.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Json {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : kind_(Kind::Bool), bool_(b) {}
  Json(int v) : kind_(Kind::Number), number_(v), integral_(true) {}
  Json(long v) : kind_(Kind::Number), number_(static_cast<double>(v)), integral_(true) {}
  Json(long long v) : kind_(Kind::Number), number_(static_cast<double>(v)), integral_(true) {}
  Json(unsigned v) : kind_(Kind::Number), number_(v), integral_(true) {}
  Json(unsigned long v) : kind_(Kind::Number), number_(static_cast<double>(v)), integral_(true) {}
  Json(unsigned long long v)
      : kind_(Kind::Number), number_(static_cast<double>(v)), integral_(true) {}
  Json(double v) : kind_(Kind::Number), number_(v) {}
  Json(long double v) : kind_(Kind::Number), number_(static_cast<double>(v)) {}
  Json(const char* s) : kind_(Kind::String), string_(s) {}
  Json(std::string s) : kind_(Kind::String), string_(std::move(s)) {}

  static Json Array() { Json j; j.kind_ = Kind::Array; return j; }
  static Json Object() { Json j; j.kind_ = Kind::Object; return j; }

  Kind kind() const { return kind_; }
  // Appends to an array.
  Json& Push(Json value);
  // Sets a key of an object (replacing an earlier value of the same key).
  Json& Set(const std::string& key, Json value);
  // The value of a key, or nullptr.
  const Json* Find(const std::string& key) const;
  const std::vector<Json>& Items() const { return items_; }
  double Number() const { return number_; }
  bool Bool() const { return bool_; }
  const std::string& String() const { return string_; }

  // Serialises with two-blank indentation; numbers in the shortest form that reads back equal.
  std::string Dump() const;

 private:
  void DumpTo(std::string& out, int indent) const;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  bool integral_ = false;
  std::string string_;
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
};

// Subsystems contribute to the headless dump by registering a section: the function adds its
// keys to the dump object. Sections are called in the order they were registered.
void RegisterDumpSection(std::function<void(Json&)> section);
Json BuildDump();
// Adds the registered sections' keys to an existing object, after the keys it has.
void AddDumpSections(Json& dump);

}  // namespace platform
