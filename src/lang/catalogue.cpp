/*
 * Turns German texts into the language in force: Tr hands the current language to TrIn, Lookup
 * finds that language's compiled catalogue, and MoFile searches it in place. A miss at any stage
 * comes back as nullopt, and TrIn then answers with the German text it was given. A language is an
 * index into CompiledLanguages(), and the one piece of changing state is `current`, which
 * SetLanguage keeps in range. The other functions choose a language by code or locale, fill
 * patterns and hand out the info texts.
 */
#include "lang/catalogue.h"

#include <cstdint>
#include <cstring>

#include "lang/compiled_languages.h"

namespace lang {

namespace {

// The language in force. It is one setting of the whole program, read wherever a text is shown,
// so it is kept here beside the catalogues rather than handed to every drawing.
Language current = german;

// A compiled catalogue (.mo): a header, then two tables of (length, offset) pairs for the
// German texts, sorted by their bytes, and for their translations in the same order.
class MoFile {
 public:
  // The first word is read unswapped: a magic number with its bytes reversed means the file was
  // written in the other byte order, so later words need swapping. Data that is null, shorter than
  // the 28-byte header or of another kind leaves count_ at 0, and Find then searches nothing.
  MoFile(const unsigned char* data, std::size_t size) : data_(data), size_(size) {
    if (!data_ || size_ < 28) return;
    const uint32_t magic = Word(0, false);
    if (magic == 0x950412deu) {
      swapped_ = false;
    } else if (magic == 0xde120495u) {
      swapped_ = true;
    } else {
      return;
    }
    count_ = Word(8, swapped_);
    originals_ = Word(12, swapped_);
    translations_ = Word(16, swapped_);
    // The offsets are tested first, as the unsigned subtractions would otherwise wrap to huge
    // values. With a size of 100 and a table at 60, (100 - 60) / 8 allows 5 entries. Entry relies
    // on this check and does not test the table's own bounds again.
    if (originals_ > size_ || translations_ > size_ || count_ > (size_ - originals_) / 8 ||
        count_ > (size_ - translations_) / 8) {
      count_ = 0;
    }
  }

  // Binary search over the half-open range [low, high), so the table must be sorted the way
  // compare() orders bytes. With 5 entries the first probe is 2: a smaller original there moves
  // low to 3, a greater one moves high to 2.
  std::optional<std::string_view> Find(std::string_view german) const {
    std::size_t low = 0, high = count_;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      const std::string_view original = Entry(originals_, mid);
      const int order = original.compare(german);
      if (order == 0) return Entry(translations_, mid);
      if (order < 0) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return std::nullopt;
  }

 private:
  // Copied with memcpy because the word need not be aligned. There is no range check here: the
  // caller keeps at + 4 within size_.
  uint32_t Word(std::size_t at, bool swapped) const {
    uint32_t w = 0;
    std::memcpy(&w, data_ + at, 4);
    return swapped ? __builtin_bswap32(w) : w;
  }

  // Entry i of the table at `table`; an entry that leaves the file is empty.
  std::string_view Entry(uint32_t table, std::size_t i) const {
    const uint32_t length = Word(table + 8 * i, swapped_);
    const uint32_t offset = Word(table + 8 * i + 4, swapped_);
    // Compared by subtraction because offset + length could wrap in 32 bits. With a size of 100
    // and an offset of 90, a length of 20 exceeds the 10 bytes left.
    if (offset > size_ || length > size_ - offset) return {};
    return {reinterpret_cast<const char*>(data_ + offset), length};
  }

  const unsigned char* data_;
  std::size_t size_;
  bool swapped_ = false;
  uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

const CompiledLanguage* Compiled(Language language) {
  const auto all = CompiledLanguages();
  return language < all.size() ? &all[language] : nullptr;
}

std::optional<std::string_view> Lookup(Language language, std::string_view german) {
  const CompiledLanguage* compiled = Compiled(language);
  // In a .mo file the entry for the empty text holds the catalogue's header, which must not be
  // shown as a translation.
  if (!compiled || !compiled->catalogue || german.empty()) return std::nullopt;
  const std::optional<std::string_view> found =
      MoFile(compiled->catalogue, compiled->catalogueSize).Find(german);
  // msgfmt leaves untranslated texts out; an empty translation is none all the same.
  if (!found || found->empty()) return std::nullopt;
  return found;
}

bool StartsWithCode(std::string_view locale, std::string_view code) {
  if (locale.substr(0, code.size()) != code) return false;
  // "en" is "en", "en_GB", "en.UTF-8" or "en@euro", not "eng".
  return locale.size() == code.size() || std::strchr("_.@-", locale[code.size()]) != nullptr;
}

}  // namespace

std::size_t LanguageCount() { return CompiledLanguages().size(); }

std::string_view LanguageCode(Language language) {
  const CompiledLanguage* compiled = Compiled(language);
  return compiled ? compiled->code : "de";
}

std::optional<Language> LanguageOfCode(std::string_view code) {
  for (Language l = 0; l < LanguageCount(); ++l)
    if (LanguageCode(l) == code) return l;
  return std::nullopt;
}

std::string LanguageCodeList() {
  std::string list;
  for (Language l = 0; l < LanguageCount(); ++l) {
    // The last code is joined by the translated "oder", earlier ones by a comma; with two
    // languages, l = 1 is already the last.
    if (l > 0) list += l + 1 == LanguageCount() ? " " + std::string(Tr("oder")) + " " : ", ";
    list += LanguageCode(l);
  }
  return list;
}

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (!value || !*value) continue;
    for (Language l = 0; l < LanguageCount(); ++l)
      if (StartsWithCode(value, LanguageCode(l))) return l;
    // Returning inside the loop makes the first non-empty value final: "C" in lcAll gives German
    // even when lang is "en_GB".
    return german;
  }
  return german;
}

Language CurrentLanguage() { return current; }

// An index out of range falls back to German, so `current` can be used as an index and
// NextLanguage wraps from the last language to 0.
void SetLanguage(Language language) { current = language < LanguageCount() ? language : german; }

Language NextLanguage() { return (current + 1) % LanguageCount(); }

std::string_view Tr(std::string_view german) { return TrIn(current, german); }

// German needs no case of its own: it has no catalogue, so Lookup yields nullopt and the argument
// is returned.
std::string_view TrIn(Language language, std::string_view german) {
  return Lookup(language, german).value_or(german);
}

// Values are appended to the output and not searched again, so a "{}" inside a value stays as
// text. "{} von {}" with 3 and 20 gives "3 von 20"; with 3 alone the second hole becomes empty,
// and surplus values are ignored.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  auto next = values.begin();
  std::size_t at = 0;
  for (std::size_t hole; (hole = pattern.find("{}", at)) != std::string_view::npos; at = hole + 2) {
    out += pattern.substr(at, hole - at);
    if (next != values.end()) out += *next++;
  }
  out += pattern.substr(at);
  return out;
}

std::string TrFill(std::string_view german, std::initializer_list<std::string_view> values) {
  return Fill(Tr(german), values);
}

std::string_view LanguageName(Language language) { return TrIn(language, "Deutsch"); }

// The constant is written lang::german because the parameter `german` hides it.
bool HasTranslation(Language language, std::string_view german) {
  return language == lang::german || Lookup(language, german).has_value();
}

std::string_view InfoText() { return InfoTextIn(current); }

std::string_view InfoTextIn(Language language) {
  const CompiledLanguage* compiled = Compiled(language);
  // The German entry is dereferenced without a test, so CompiledLanguages() must hold at least
  // that one.
  if (!compiled) compiled = Compiled(german);
  return {compiled->infoText, compiled->infoTextSize};
}

std::string InfoFileName(Language language) {
  const CompiledLanguage* compiled = Compiled(language);
  return compiled ? compiled->infoFileName : "Orvantis.TXT";
}

}  // namespace lang
