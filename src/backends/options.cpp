#include "backends/options.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "backends/headless_backend.h"
#include "lang/catalogue.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"
#include "platform/cp437.h"

namespace platform {

namespace {

struct LaterOption {
  std::string name;
  bool takesValue;
};

bool startsInHalfPlane = false;

std::vector<LaterOption>& LaterOptions() {
  static std::vector<LaterOption> options;
  return options;
}

bool ParseWhole(std::string_view text, long long low, long long high, long long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end && value >= low && value <= high;
}

// The options that only switch something on.
bool Options::*FlagOf(std::string_view name) {
  static constexpr std::pair<std::string_view, bool Options::*> flags[] = {
      {"--headless", &Options::headless},     {"--no-mouse", &Options::noMouse},
      {"--fullscreen", &Options::fullscreen}, {"--help", &Options::help},
      {"--version", &Options::version},       {"--half", &Options::half},
  };
  for (const auto& [flagName, member] : flags)
    if (flagName == name) return member;
  return nullptr;
}

}  // namespace

void RegisterExtraOption(std::string name, bool takesValue) {
  LaterOptions().push_back({std::move(name), takesValue});
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  options = Options{};
  bool haveFirst = false, optionsEnded = false, outGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg.substr(0, 2) != "--") {
      if (!haveFirst) options.firstArgument = Cp437(arg);
      haveFirst = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name value" and "--name=value" are the same.
    std::string_view name = arg;
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = std::string(arg.substr(eq + 1));
    }
    const auto takeValue = [&](std::string_view what) -> bool {
      if (value) return true;
      if (i + 1 >= argc) {
        error = std::string(name) + " needs " + std::string(what);
        return false;
      }
      value = argv[++i];
      return true;
    };
    const auto noValue = [&]() -> bool {
      if (!value) return true;
      error = std::string(name) + " takes no value";
      return false;
    };

    if (bool Options::*flag = FlagOf(name)) {
      if (!noValue()) return false;
      options.*flag = true;
    } else if (name == "--adapter") {
      if (!takeValue("an adapter: vga, ega, egamono or herc")) return false;
      if (*value == "vga")
        options.adapter = Adapter::Vga;
      else if (*value == "ega")
        options.adapter = Adapter::Ega;
      else if (*value == "egamono")
        options.adapter = Adapter::EgaMono;
      else if (*value == "herc")
        options.adapter = Adapter::Herc;
      else {
        error = "--adapter must be vga, ega, egamono or herc, not '" + *value + "'";
        return false;
      }
    } else if (name == "--lang") {
      if (!takeValue("a language: " + lang::LanguageCodeList())) return false;
      if (!lang::LanguageOfCode(*value)) {
        error = "--lang must be " + lang::LanguageCodeList() + ", not '" + *value + "'";
        return false;
      }
      options.language = *value;
    } else if (name == "--script" || name == "--out") {
      const bool script = name == "--script";
      if (!takeValue(script ? "a script file" : "a directory")) return false;
      if (value->empty()) {
        error = std::string(name) + (script ? " needs a script file" : " needs a directory");
        return false;
      }
      (script ? options.script : options.outDir) = *value;
      outGiven = outGiven || !script;
    } else if (name == "--free-memory" || name == "--window-scale") {
      const bool memory = name == "--free-memory";
      const std::string what = memory ? "a number of bytes" : "a whole factor";
      const long long low = memory ? 0 : 1, high = memory ? INT32_MAX : 8;
      if (!takeValue(what)) return false;
      long long number = 0;
      if (!ParseWhole(*value, low, high, number)) {
        error = std::string(name) + " needs " + what + " from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not '" + *value + "'";
        return false;
      }
      if (memory)
        options.freeMemory = static_cast<int32_t>(number);
      else
        options.scale = static_cast<int>(number);
    } else {
      const LaterOption* later = nullptr;
      for (const LaterOption& o : LaterOptions())
        if (o.name == name) later = &o;
      if (!later) {
        error = "unknown option '" + std::string(name) + "' (see --help)";
        return false;
      }
      if (later->takesValue ? !takeValue("a value") : !noValue()) return false;
      options.extra.emplace_back(name);
      if (later->takesValue) options.extra.push_back(*value);
    }
  }
  // Options that do not apply to the run asked for are refused like unknown ones.
  if (!options.script.empty() && !options.headless) {
    error = "--script needs --headless";
    return false;
  }
  if (outGiven && !options.headless) {
    error = "--out needs --headless";
    return false;
  }
  if (options.headless && (options.scale != 0 || options.fullscreen)) {
    error = std::string(options.scale != 0 ? "--window-scale" : "--fullscreen") +
            " belongs to the window; a --headless run has none";
    return false;
  }
  return true;
}

std::string UsageText() {
  std::string text =
      "Usage: orvantis [options] [first-argument]\n"
      "Radiation of the Hertzian dipole. A first argument skips the title screen.\n"
      "\n"
      "  --adapter vga|ega|egamono|herc  the graphics adapter to emulate (default vga)\n"
      "  --headless                      run without a window, input from a script\n"
      "  --script FILE                   the headless script (one command a line)\n"
      "  --out DIR                       where snap and dump write (default .)\n"
      "  --no-mouse                      a machine without a mouse driver\n"
      "  --free-memory BYTES             the free memory the program sees\n"
      "  --window-scale K                pixels per screen pixel, 1 to 8\n"
      "  --fullscreen                    fill the screen\n"
      "  --half                          start with the half plane, the dipole at the left\n"
      "  --lang de|en                    the language of the texts (default: the locale's)\n"
      "  --help                          this text\n"
      "  --version                       the program's version\n";
  for (const LaterOption& o : LaterOptions())
    text += "  " + o.name + (o.takesValue ? " VALUE" : "") + "\n";
  return text;
}

void ApplyOptions(const Options& options) {
  SetAdapter(options.adapter);
  SetMouseDriverInstalled(!options.noMouse);
  if (options.freeMemory) {
    SetMaxAvail(*options.freeMemory);
  } else {
    ResetMaxAvail();
  }
  SetParamStr1(options.firstArgument);
  startsInHalfPlane = options.half;
}

bool StartsInHalfPlane() { return startsInHalfPlane; }
void SetStartsInHalfPlane(bool half) { startsInHalfPlane = half; }

namespace {
WindowBackendFactory windowFactory = nullptr;  // set once by the window program's main
}  // namespace

void SetWindowBackendFactory(WindowBackendFactory factory) { windowFactory = factory; }
bool HasWindowBackend() { return windowFactory != nullptr; }

std::unique_ptr<Backend> CreateBackend(const Options& options, std::string& error) {
  ApplyOptions(options);
  if (options.headless) return CreateHeadlessBackend(options, error);
  if (windowFactory) return windowFactory(options, error);
  error = "this build has no window; run it with --headless --script FILE";
  return nullptr;
}

}  // namespace platform
