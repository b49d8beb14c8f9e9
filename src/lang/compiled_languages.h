#pragma once
// The languages the build compiled in (made by src/lang/CMakeLists.txt): German first, without
// a catalogue, then one entry a catalogue of po/, each with its info file.
#include <cstddef>
#include <span>

namespace lang {

struct CompiledLanguage {
  const char* code;
  const unsigned char* catalogue;  // the catalogue as msgfmt compiled it (.mo); null for German
  std::size_t catalogueSize;
  const char* infoFileName;
  const char* infoText;  // UTF-8
  std::size_t infoTextSize;
};

std::span<const CompiledLanguage> CompiledLanguages();

}  // namespace lang
