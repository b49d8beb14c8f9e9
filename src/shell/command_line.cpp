/*
 * Turns argv into a CommandLine in two steps and builds the usage text from the same option table.
 * ParseCommandLine walks the arguments, lets a program option write its field at once through its
 * row's parse function, and lays tool options aside in line.tools. ReadToolRun needs that list
 * from a successful first step: it finds the one tool, then reads the options belonging to it and
 * checks how they combine. LanguageAsked scans argv by itself and has to pair options with values
 * as ParseCommandLine does. A bad value ends either step with false and a message in error.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>

#include "lang/catalogue.h"
#include "machine/paths.h"
#include "platform/cp437.h"
#include "state/sim_state.h"

namespace shell {

namespace {

using Row = OptionRow;
using lang::N_;

// The ptr == end test refuses trailing characters such as "12x", and from_chars itself refuses a
// leading blank or plus sign and reports overflow through ec. After a failure value may still hold
// the number read, as 99 for a range of 1 to 8, so callers use it on success only.
bool WholeNumber(std::string_view text, long long low, long long high, long long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end && value >= low && value <= high;
}

std::string Name(const Row& row) { return std::string(row.name); }

// The text in the language in force, and a pattern of the catalogue filled in: the command
// line's messages and its usage text.
std::string Tr(std::string_view german) { return std::string(lang::Tr(german)); }
using lang::TrFill;

// A whole number from low to high, or the message "NAME braucht WHAT, nicht 'VALUE'".
bool Number(const Row& row, const std::string& value, long long low, long long high,
            std::string_view what, long long& out, std::string& error) {
  if (WholeNumber(value, low, high, out)) return true;
  error = TrFill("{} braucht {}, nicht '{}'", {row.name, lang::Tr(what), value});
  return false;
}

// The flags: each sets one field.
template <bool CommandLine::*field>
bool ProgramFlag(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.*field = true;
  return true;
}
// The member pointer is a template argument so that each field yields a plain function with the
// signature of OptionRow::parse, which the table can store.
template <bool platform::Options::*field>
bool BackendFlag(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.backend.*field = true;
  return true;
}
template <bool PictureRequest::*field>
bool PictureFlag(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.tool.picture.*field = true;
  return true;
}
template <bool ToolRun::*field>
bool ToolFlag(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.tool.*field = true;
  return true;
}

// The match is exact and case-sensitive, so "VGA" is refused. A new adapter needs an entry here,
// and its name in the message, the placeholder and NeededValue.
bool ParseAdapter(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  static constexpr std::pair<std::string_view, platform::Adapter> adapters[] = {
      {"vga", platform::Adapter::Vga},
      {"ega", platform::Adapter::Ega},
      {"egamono", platform::Adapter::EgaMono},
      {"herc", platform::Adapter::Herc},
  };
  for (const auto& [name, adapter] : adapters) {
    if (name == value) {
      line.backend.adapter = adapter;
      return true;
    }
  }
  error = TrFill("--adapter muss vga, ega, egamono oder herc sein, nicht '{}'", {value});
  return false;
}

// A bad code fails the whole line here, whereas LanguageAsked passes over it and keeps an earlier
// good one.
bool ParseLanguage(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  if (!lang::LanguageOfCode(value)) {
    error = TrFill("--lang muss {} sein, nicht '{}'", {lang::LanguageCodeList(), value});
    return false;
  }
  line.language = value;
  return true;
}

bool ParseScript(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  if (value.empty()) {
    error = Tr("--script braucht eine Skriptdatei");
    return false;
  }
  line.backend.script = value;
  return true;
}

// An empty value arises from "--out=" or an empty argument. That the option was given is noted by
// ParseCommandLine, since "--out ." could not be told from the default by outDir alone.
bool ParseOut(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  if (value.empty()) {
    error = Tr("--out braucht ein Verzeichnis");
    return false;
  }
  line.backend.outDir = value;
  return true;
}

// The upper bound is that of int32_t, so the cast loses nothing.
bool ParseFreeMemory(const Row& row, const std::string& value, CommandLine& line,
                     std::string& error) {
  long long n = 0;
  if (!Number(row, value, 0, INT32_MAX, N_("eine Anzahl Bytes von 0 bis 2147483647"), n, error))
    return false;
  line.backend.freeMemory = static_cast<int32_t>(n);
  return true;
}

bool ParseWindowScale(const Row& row, const std::string& value, CommandLine& line,
                      std::string& error) {
  // The word is tested before the number, because Number would refuse it with a message.
  if (value == "fit") {
    line.backend.scale = platform::windowScaleFit;
    return true;
  }
  long long n = 0;
  // The range starts at 1, so a given factor is never 0, the value that the later checks take for
  // no --window-scale.
  if (!Number(row, value, 1, 8, N_("einen ganzen Faktor von 1 bis 8 oder fit"), n, error))
    return false;
  line.backend.scale = static_cast<int>(n);
  return true;
}

// The tool options that name the tool keep their file; ReadToolRun takes it.
bool ParseTarget(const Row&, const std::string& value, CommandLine& line, std::string&) {
  line.tool.target = value;
  return true;
}

bool ParseTime(const Row&, const std::string& value, CommandLine& line, std::string& error) {
  // strtold rather than from_chars: not every standard library reads floating point there.
  char* end = nullptr;
  // The range is tested after the conversion to real, so a number that rounds up to the period in
  // that type is refused as well.
  const real t = static_cast<real>(std::strtold(value.c_str(), &end));
  // strtold skips leading white space and stops at the first character it can't use. The end test
  // catches "1e-7s", and the search for blanks catches " 1e-7", which strtold would accept.
  const bool whole = !value.empty() && end == value.c_str() + value.size() &&
                     value.find_first_of(" \t\n") == std::string::npos;
  // The comparisons are negated so that "nan", which strtold reads, is refused too: every ordered
  // comparison with NaN is false. The period itself is outside the range, since it shows the same
  // moment of the cycle as 0.
  if (!whole || !(t >= 0) || !(t < state::kPeriod)) {
    error = TrFill("--time braucht Sekunden von 0 bis unter die Periode von 9.6e-7 s, nicht '{}'",
                   {value});
    return false;
  }
  line.tool.picture.time = t;
  return true;
}

bool ParseStep(const Row& row, const std::string& value, CommandLine& line, std::string& error) {
  long long n = 0;
  if (!Number(row, value, 0, 1000000, N_("eine Anzahl Zeitschritte von 0 bis 1000000"), n, error))
    return false;
  line.tool.picture.step = static_cast<int32_t>(n);
  return true;
}

bool ParseStepsPerPeriod(const Row&, const std::string& value, CommandLine& line,
                         std::string& error) {
  long long n = 0;
  // WholeNumber runs first and sets n for the remainder test. 25 lies in the range but leaves 5
  // and is refused; 80 fails the range already.
  if (!WholeNumber(value, 10, 70, n) || n % 10 != 0) {
    error =
        TrFill("--steps-per-period muss 10, 20, 30, 40, 50, 60 oder 70 sein, nicht '{}'", {value});
    return false;
  }
  line.tool.picture.stepsPerPeriod = static_cast<int16_t>(n);
  return true;
}

bool ParseRange(const Row& row, const std::string& value, CommandLine& line, std::string& error) {
  long long n = 0;
  if (!Number(row, value, 1, 4, N_("einen Bildbereich von 1 bis 4 (1, 2, 3 oder 6 Wellenlängen)"),
              n, error))
    return false;
  // The number of the range is stored, not the wavelengths: 4 stands for 6 wavelengths.
  line.tool.picture.range = static_cast<int16_t>(n);
  return true;
}

bool ParseScale(const Row& row, const std::string& value, CommandLine& line, std::string& error) {
  long long n = 0;
  if (!Number(row, value, 1, 8, N_("einen ganzen Faktor von 1 bis 8"), n, error)) return false;
  line.tool.scale = static_cast<int>(n);
  // Kept apart from the factor because "--scale 1" equals the default, yet ReadToolRun must still
  // refuse it for an SVG picture.
  line.tool.scaleGiven = true;
  return true;
}

bool ParseFps(const Row& row, const std::string& value, CommandLine& line, std::string& error) {
  long long n = 0;
  if (!Number(row, value, 1, 50, N_("Bilder je Sekunde von 1 bis 50"), n, error)) return false;
  // The GIF settings serve both --export-gif and --animate, which is why the row of --fps names
  // both tools.
  line.tool.gif.fps = static_cast<int>(n);
  return true;
}

// ToolFlag can't set this field: its member pointer reaches the direct members of ToolRun, and
// loop lies one level deeper in gif.
bool ParseLoop(const Row&, const std::string&, CommandLine& line, std::string&) {
  line.tool.gif.loop = true;
  return true;
}

using G = OptionGroup;
// 2 | 4 = 6. Joined with kPictureTools (1 | 8 = 9) in the row of --scale it gives 15, all four
// tools.
constexpr unsigned kFilms = kGif | kFrames;

// The texts stand here in German and are translated when they are shown. A row that selects a tool
// has 0 in tools and a group other than Program, since the group decides whether ParseCommandLine
// reads an option at once or defers it. Given options keep pointers to these rows, and ReadToolRun
// finds duplicates by comparing the addresses, so the rows must stay where they are.
const std::vector<OptionRow> kTable = {
    {"--adapter", "vga|ega|egamono|herc", N_("die nachgebildete Grafikkarte (Vorgabe vga)"),
     G::Program, 0, kNoTool, false, ParseAdapter},
    {"--window-scale", "K|fit", N_("Fensterpixel je Bildpunkt, 1 bis 8, oder fit"), G::Program, 0,
     kNoTool, false, ParseWindowScale},
    {"--fullscreen", "", N_("im Vollbild beginnen (Alt+Enter schaltet um)"), G::Program, 0, kNoTool,
     false, BackendFlag<&platform::Options::fullscreen>},
    {"--half", "", N_("die Halbebene, Dipol am linken Rand (nur 2-D)"), G::Program, kPictureTools,
     kNoTool, false, ProgramFlag<&CommandLine::half>},
    {"--lang", "de|en",
     N_("die Sprache der Texte (Vorgabe: die des\nGebietsschemas, Englisch bei LC_ALL,\n"
        "LC_MESSAGES oder LANG en..., sonst Deutsch)"),
     G::Program, 0, kNoTool, false, ParseLanguage},
    {"--no-mouse", "", N_("ein Rechner ohne Maustreiber"), G::Program, 0, kNoTool, false,
     BackendFlag<&platform::Options::noMouse>},
    {"--free-memory", "BYTES", N_("der freie Speicher, den das Programm sieht"), G::Program, 0,
     kNoTool, false, ParseFreeMemory},
    {"--headless", "", N_("ohne Fenster laufen, Eingaben aus einem Skript"), G::Program, 0, kNoTool,
     true, BackendFlag<&platform::Options::headless>},
    {"--script", N_("DATEI"), N_("das Skript dazu (mit --headless)"), G::Program, 0, kNoTool, true,
     ParseScript},
    {"--out", N_("VERZEICHNIS"), N_("wohin snap und dump schreiben (Vorgabe .)"), G::Program, 0,
     kNoTool, true, ParseOut},
    {"--help", "", N_("dieser Text"), G::Program, 0, kNoTool, false,
     ProgramFlag<&CommandLine::help>},
    {"--version", "", N_("die Version des Programms"), G::Program, 0, kNoTool, false,
     ProgramFlag<&CommandLine::version>},

    {"--render", N_("DATEI.png|DATEI.svg"), N_("die Datei (eine vorhandene wird ersetzt)"),
     G::Picture, 0, kRender, true, ParseTarget},
    {"--time", N_("SEKUNDEN"), N_("der Zeitpunkt, 0 bis unter 9.6e-7 s (Periode)"), G::Picture,
     kRender, kNoTool, true, ParseTime},
    {"--step", "N", N_("oder der Zeitpunkt N Zeitschritte nach t = 0"), G::Picture, kRender,
     kNoTool, true, ParseStep},
    {"--steps-per-period", "N", N_("10, 20, 30, 40, 50, 60 oder 70 (Vorgabe 20)"), G::Picture,
     kPictureTools, kNoTool, true, ParseStepsPerPeriod},
    {"--range", "N", N_("Bildbereich 1 bis 4 (1, 2, 3, 6 Wellenlängen)"), G::Picture, kPictureTools,
     kNoTool, true, ParseRange},
    {"--3d", "", N_("das 3-D-Bild in der aufgeschnittenen Kugel"), G::Picture, kPictureTools,
     kNoTool, true, PictureFlag<&PictureRequest::view3D>},
    {"--curves", "", N_("mit den Kurven E und B längs der Achse"), G::Picture, kPictureTools,
     kNoTool, true, PictureFlag<&PictureRequest::curves>},
    {"--flow", "", N_("mit den Richtungen des Energiestroms (2-D)"), G::Picture, kPictureTools,
     kNoTool, true, PictureFlag<&PictureRequest::flow>},
    {"--mono", "", N_("die einfarbigen Farben"), G::Picture, kPictureTools, kNoTool, true,
     PictureFlag<&PictureRequest::mono>},
    {"--print", "", N_("die Papierfarben: weißer Grund, dunkle Linien"), G::Picture, kPictureTools,
     kNoTool, true, ToolFlag<&ToolRun::paper>},
    {"--full", "", N_("der ganze Arbeitsbildschirm statt des Bildes"), G::Picture, kRender, kNoTool,
     true, ToolFlag<&ToolRun::full>},
    {"--scale", "K", N_("K x K Pixel je Bildpunkt, 1 bis 8"), G::Picture, kPictureTools | kFilms,
     kNoTool, true, ParseScale},

    {"--animate", N_("AUS.gif"), N_("Bild k ist das Bild von --render --step k"), G::Animation, 0,
     kAnimate, true, ParseTarget},
    {"--fps", "N", N_("Bilder je Sekunde, 1 bis 50 (Vorgabe 10)"), G::Animation, kGif | kAnimate,
     kNoTool, true, ParseFps},

    {"--export-gif", N_("NAME [AUS.gif]"), N_("alle Bilder als GIF (Vorgabe NAME.gif)"), G::Film, 0,
     kGif, true, ParseTarget},
    {"--loop", "", N_("ohne Ende wiederholen (Vorgabe: einmal)"), G::Film, kGif, kNoTool, true,
     ParseLoop},
    {"--export-frames", N_("NAME VERZEICHNIS"), N_("je Bild ein PNG, VERZEICHNIS/NAME-0001.png"),
     G::Film, 0, kFrames, true, ParseTarget},
};

// A tool's own row, or the row of an option that belongs to tools.
bool IsToolRow(const Row& row) { return row.group != G::Program; }

// Names must match in full; there are no abbreviations. For the browser a tool row counts as not
// found, so ParseCommandLine reports it like any unknown option.
const Row* FindRow(std::string_view name, Audience audience) {
  for (const Row& row : kTable)
    if (row.name == name && (audience == Audience::Desktop || !IsToolRow(row))) return &row;
  return nullptr;
}

// "--render, --export-gif or --animate": the tools of a mask, in this order.
std::string ToolsOf(unsigned modes) {
  std::vector<std::string> names;
  if (modes & kRender) names.emplace_back("--render");
  if (modes & kGif) names.emplace_back("--export-gif");
  if (modes & kFrames) names.emplace_back("--export-frames");
  if (modes & kAnimate) names.emplace_back("--animate");
  std::string text;
  // The last name is joined by the word for "or", the earlier ones by commas: mask 9 gives
  // "--render oder --animate" in German, and mask 0 an empty text.
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " " + Tr("oder") + " " : ", ") + names[i];
  return text;
}

// Only ASCII letters change, whatever the locale. The bytes of a multi-byte UTF-8 character lie
// outside A to Z and stay as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The columns a UTF-8 text takes on a terminal: one a character.
std::size_t Columns(const std::string& utf8) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted, so "ä" (C3 A4) counts as
  // one.
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The suffix must be given in lower case, as only the text is lowered. "a.PNG" matches ".png";
// ".png" alone does not, because something must stand before the ending.
bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() > suffix.size() && Lower(text.substr(text.size() - suffix.size())) == suffix;
}

// What a missing value is called in "NAME needs ...".
std::string NeededValue(const Row& row) {
  // The choice goes by the option's name. An option with a value that has no line here, as those
  // of the tools, falls through to the general wording at the end.
  if (row.name == "--adapter") return Tr("einen Adapter: vga, ega, egamono oder herc");
  if (row.name == "--lang") return TrFill("eine Sprache: {}", {lang::LanguageCodeList()});
  if (row.name == "--script") return Tr("eine Skriptdatei");
  if (row.name == "--out") return Tr("ein Verzeichnis");
  if (row.name == "--free-memory") return Tr("eine Anzahl Bytes");
  if (row.name == "--window-scale") return Tr("einen ganzen Faktor");
  return Tr("einen Wert");
}

// The rows of a group (tools 0), or those of one tool: its own row first, then its options.
void AddRows(std::string& text, OptionGroup group, unsigned tools, Audience audience) {
  std::vector<const Row*> rows;
  // The tool's own row is collected in a pass of its own, so it comes first wherever it stands in
  // the table. With tools 0 this pass adds nothing.
  for (const Row& row : kTable)
    if (tools != 0 && (row.selects & tools)) rows.push_back(&row);
  for (const Row& row : kTable) {
    // For a tool the group is ignored and the mask decides. Thus --scale, a row of the Picture
    // group, also appears under the film tools, and --half, a program option, appears again under
    // --render and --animate.
    const bool belongs = tools == 0 ? row.group == group : !row.selects && (row.tools & tools);
    if (belongs) rows.push_back(&row);
  }
  for (const Row* r : rows) {
    const Row& row = *r;
    if (audience == Audience::Browser && row.desktopOnly) continue;
    std::string left = "  " + Name(row);
    if (!row.placeholder.empty()) left += " " + Tr(row.placeholder);
    // Pads to 34 columns, or to one blank after a longer name. resize counts bytes, so the bytes
    // beyond the column count are added back; without them a placeholder with umlauts would shift
    // the help text. "  --export-frames NAME VERZEICHNIS" is 34 columns wide and grows to 35.
    left.resize(std::max<std::size_t>(Columns(left) + 1, 34) + left.size() - Columns(left), ' ');
    std::string_view help = lang::Tr(row.help);
    for (;;) {
      const auto newline = help.find('\n');
      text += left + std::string(help.substr(0, newline)) + "\n";
      if (newline == std::string_view::npos) break;
      help.remove_prefix(newline + 1);
      // Further lines of a help text start under the first one, so the left column is replaced by
      // blanks.
      left = std::string(34, ' ');
    }
  }
}

}  // namespace

const std::vector<OptionRow>& OptionTable() { return kTable; }

// Values are skipped along with their options, so that in "--out --lang=en" the second word counts
// as the directory, just as ParseCommandLine takes it. Errors are passed over here; they are
// reported when the line is really read.
std::string LanguageAsked(int argc, char** argv) {
  std::string code;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    const auto eq = arg.find('=');
    // The desktop's table is searched even for the page, and without '=' the substr takes the
    // whole argument because eq is npos.
    const Row* row = FindRow(arg.substr(0, eq), Audience::Desktop);
    if (!row || row->placeholder.empty()) continue;
    const bool joined = eq != std::string_view::npos;
    // The last option lacks its value, so nothing is left to scan.
    if (!joined && i + 1 >= argc) break;
    const std::string_view value = joined ? arg.substr(eq + 1) : std::string_view(argv[++i]);
    // A later bad code leaves the earlier good one: "--lang=en --lang=xx" yields "en", and the
    // message about xx then can come in English.
    if (row->name == "--lang" && lang::LanguageOfCode(value)) code = value;
  }
  return code;
}

// Options are read from left to right and the first error ends the loop, so line is only partly
// filled after false. Tool options are neither checked for their values nor for belonging together
// here; ReadToolRun does both.
bool ParseCommandLine(int argc, char** argv, Audience audience, CommandLine& line,
                      std::string& error) {
  line = CommandLine{};
  bool optionsEnded = false, outGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Anything without two leading dashes is a plain argument, including "-x" and an empty string.
    if (optionsEnded || arg.substr(0, 2) != "--") {
      // Must come before the emplace_back below: the empty list marks the first plain argument.
      // The backend gets it in code page 437, while line.plain keeps the bytes as given.
      if (line.plain.empty()) line.backend.firstArgument = platform::Cp437(arg);
      line.plain.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name value" and "--name=value" are the same.
    std::string_view name = arg;
    std::optional<std::string> value;
    // Only the first '=' separates, so "--out=a=b" gives the value "a=b".
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = std::string(arg.substr(eq + 1));
    }
    const Row* row = FindRow(name, audience);
    if (!row) {
      error = TrFill("unbekannte Option '{}' (siehe --help)", {name});
      return false;
    }
    // An optional tells "no value" from an empty one: "--help=" is refused here, and "--out=" goes
    // on to ParseOut, which refuses it.
    if (row->placeholder.empty() && value) {
      error = TrFill("{} nimmt keinen Wert", {name});
      return false;
    }
    if (!row->placeholder.empty() && !value) {
      if (i + 1 >= argc) {
        error = TrFill("{} braucht {}", {name, NeededValue(*row)});
        return false;
      }
      // The next argument is taken whatever it looks like: "--script --headless" makes
      // "--headless" the script's name.
      value = argv[++i];
    }
    if (IsToolRow(*row)) {
      line.tools.push_back({row, value.value_or("")});
    } else {
      // A program option may be repeated, and the last value wins: "--adapter ega --adapter vga"
      // ends with vga. Tool options given twice are refused by ReadToolRun.
      if (!row->parse(*row, value.value_or(""), line, error)) return false;
      outGiven = outGiven || row->name == "--out";
    }
  }
  // Options that do not apply to the run asked for are refused like unknown ones.
  const platform::Options& o = line.backend;
  // Tested after the loop because --headless may stand behind the options that need it.
  if (!o.script.empty() && !o.headless) {
    error = Tr("--script braucht --headless");
    return false;
  }
  if (outGiven && !o.headless) {
    error = Tr("--out braucht --headless");
    return false;
  }
  if (o.headless && (o.scale != 0 || o.fullscreen)) {
    error = TrFill("{} gehört zum Fenster; ein Lauf mit --headless hat keines",
                   {o.scale != 0 ? "--window-scale" : "--fullscreen"});
    return false;
  }
  return true;
}

// Runs in two passes over line.tools, because the tool may stand behind its options: the first
// finds the tool and duplicates, the second reads the settings. The checks after them look at
// fields that both steps have filled.
bool ReadToolRun(CommandLine& line, std::string& error) {
  ToolRun& run = line.tool;
  run = ToolRun{};
  for (std::size_t i = 0; i < line.tools.size(); ++i) {
    const Row& row = *line.tools[i].row;
    for (std::size_t k = 0; k < i; ++k) {
      // Comes before the test for a second tool, so "--render a.png --render b.png" is reported as
      // given twice rather than as two tools.
      if (line.tools[k].row == &row) {
        error = TrFill("{} ist zweimal angegeben", {row.name});
        return false;
      }
    }
    if (!row.selects) continue;
    if (run.mode != kNoTool) {
      error = Tr("nur eines von --render, --animate, --export-gif und --export-frames wählen");
      return false;
    }
    run.mode = row.selects;
    if (!row.parse(row, line.tools[i].value, line, error)) return false;
  }
  for (const GivenToolOption& given : line.tools) {
    if (given.row->selects) continue;
    // --fps has the mask 2 | 8 = 10; with --render, 10 & 1 = 0 refuses it and the message names
    // its two tools. Without a tool the mode is 0 and no option passes. The test precedes the
    // parsing, so a misplaced option is reported before its bad value.
    if (!(given.row->tools & run.mode)) {
      error = TrFill("{} gehört zu {}", {given.row->name, ToolsOf(given.row->tools)});
      return false;
    }
    if (!given.row->parse(*given.row, given.value, line, error)) return false;
  }

  const platform::Options& options = line.backend;
  if (options.headless) {
    error = TrFill(
        "--headless gehört zu den Läufen des Programms selbst; {} braucht ohnehin kein "
        "Fenster",
        {ToolsOf(run.mode)});
    return false;
  }
  if (!options.script.empty() || options.outDir != ".") {
    error = TrFill("--script und --out gehören zu Läufen mit --headless, nicht zu {}",
                   {ToolsOf(run.mode)});
    return false;
  }
  if (line.half && !(run.mode & kPictureTools)) {
    error = TrFill("--half gehört zum Fenster, zu --render und --animate, nicht zu {}",
                   {ToolsOf(run.mode)});
    return false;
  }
  if (options.scale != 0 || options.fullscreen) {
    error = TrFill("--window-scale und --fullscreen gehören zum Fenster; {} nimmt --scale",
                   {ToolsOf(run.mode)});
    return false;
  }
  // A film tool takes its output as one plain argument; the picture tools have their file in
  // target and take none. The element at index allowed is the first surplus one: after
  // "--export-gif NAME a.gif b" that is "b".
  const std::size_t allowed = run.mode & kPictureTools ? 0 : 1;
  if (line.plain.size() > allowed) {
    error = TrFill("unerwartetes Argument '{}'", {line.plain[allowed]});
    return false;
  }
  if (!line.plain.empty()) run.output = line.plain[0];

  switch (run.mode) {
    case kRender:
      // The ending alone decides the format, in upper or lower case.
      run.svg = EndsWith(run.target, ".svg");
      if (!run.svg && !EndsWith(run.target, ".png")) {
        error = TrFill("--render braucht einen Dateinamen auf .png oder .svg, nicht '{}'",
                       {run.target});
        return false;
      }
      if (run.svg && run.scaleGiven) {
        error =
            Tr("--scale vergrößert die Bildpunkte eines PNG-Bildes; ein SVG-Bild hat keine und "
               "skaliert sich selbst");
        return false;
      }
      // A single picture goes on to the checks it shares with the animation, which is why the next
      // one asks for the mode again.
      [[fallthrough]];
    case kAnimate:
      if (run.mode == kAnimate && !EndsWith(run.target, ".gif")) {
        error = TrFill("--animate braucht einen Dateinamen auf .gif, nicht '{}'", {run.target});
        return false;
      }
      if (run.paper && run.picture.mono) {
        error = Tr("--print und --mono sind zwei Farbsätze; nur einen wählen");
        return false;
      }
      if (run.picture.time && run.picture.step) {
        error = Tr("--time und --step geben beide den Zeitpunkt an; nur eines wählen");
        return false;
      }
      if (run.picture.view3D && run.picture.flow) {
        error = Tr("--flow zeigt den Energiestrom nur im 2-D-Bild; es geht nicht mit --3d");
        return false;
      }
      if (run.picture.view3D && line.half) {
        error = Tr("--half zeigt nur das 2-D-Bild; es geht nicht mit --3d");
        return false;
      }
      // --half is a program option and was stored outside the tool run, so the picture gets its
      // copy here.
      run.picture.half = line.half;
      break;
    case kGif:
      // The output may be left out for a GIF, so only a given name is checked.
      if (!run.output.empty() && !EndsWith(run.output, ".gif")) {
        error = TrFill("die GIF-Datei nach dem Namen des Films muss auf .gif enden, nicht '{}'",
                       {run.output});
        return false;
      }
      break;
    case kFrames:
      // An empty path gets its own message before the path is looked up.
      if (run.output.empty()) {
        error = Tr("--export-frames braucht ein Verzeichnis nach dem Namen des Films");
        return false;
      }
      if (!platform::IsDirectoryPath(run.output)) {
        error = TrFill("'{}' ist kein Verzeichnis", {run.output});
        return false;
      }
      break;
    case kNoTool: break;
  }
  return true;
}

std::string UsageText(Audience audience) {
  std::string text = Tr("Aufruf: orvantis [Optionen] [erstes-Argument]") + "\n";
  if (audience == Audience::Desktop) {
    text += Tr("        orvantis --render DATEI.png|DATEI.svg [Bild-Optionen] [--scale K]\n"
               "        orvantis --animate AUS.gif [Bild-Optionen] [--scale K] [--fps N]\n"
               "        orvantis --export-gif NAME [AUS.gif] [--fps N] [--scale K] [--loop]\n"
               "        orvantis --export-frames NAME VERZEICHNIS [--scale K]") +
            "\n";
  }
  text += Tr("Strahlung des Hertzschen Dipols, ein Lehrprogramm. Ein erstes Argument\n"
             "überspringt das Titelbild.") +
          "\n\n" + Tr("Das Programm:") + "\n";
  // With tools 0 the rows are chosen by their group; in the sections below the tool chooses them.
  AddRows(text, G::Program, 0, audience);
  if (audience == Audience::Browser) return text;
  text += "\n" +
          Tr("Ein Bild ohne Fenster (der Zeichenbereich eines Zeitpunkts, als PNG oder SVG):") +
          "\n";
  AddRows(text, G::Picture, kRender, audience);
  text += "\n" +
          Tr("Eine Periode als animiertes GIF, das sich wiederholt, in den Farben des Bildes:") +
          "\n";
  // --time, --step and --full are missing from this section because their masks name --render
  // only.
  AddRows(text, G::Animation, kAnimate, audience);
  text += "\n" + Tr("Filme als animiertes GIF (NAME.flm im Arbeitsverzeichnis, groß oder klein):") +
          "\n";
  AddRows(text, G::Film, kGif, audience);
  text += "\n" + Tr("Filme als eine PNG-Datei je Bild:") + "\n";
  AddRows(text, G::Film, kFrames, audience);
  // The name of the info file is filled in by language, so it fits the text around it.
  text += "\n" +
          TrFill(
              "Tasten im Fenster:\n"
              "  + und -        der nächste und der vorige Zeitschritt\n"
              "  Leertaste      das Feld läuft von selbst; Leertaste, ESC, ein Klick oder ein\n"
              "                 Menü hält es an\n"
              "  < und >        langsamer, schneller: Periode in 1, 2, 4 (Vorgabe), 8, 16 s\n"
              "  Pfeiltasten    bewegen den Zeiger\n"
              "  Enter          eine Feldlinie durch den Punkt unter dem Zeiger\n"
              "  ESC            der Zeiger zur Menüleiste; Pfeile und Enter bedienen sie\n"
              "  Alt+Enter      Vollbild an und aus\n"
              "  F1             die Hilfe (auch in den Menüs), die Info-Datei {}\n"
              "  F12            der Bildschirm als ORV0001.png, ORV0002.png, ... im\n"
              "                 Arbeitsverzeichnis",
              {lang::InfoFileName(lang::CurrentLanguage())}) +
          "\n\n" +
          Tr("Skripte (--headless --script DATEI), ein Befehl je Zeile, # für Kommentare:\n"
             "  key K          eine Taste: ein Zeichen, Enter, Esc, Plus, Up, F1 ... F12, ...\n"
             "  type TEXT      der Rest der Zeile, eine Taste je Zeichen\n"
             "  move X Y, click X Y [left|right], press left|right|both, release\n"
             "  sleep MS       die Uhr des Programms geht MS Millisekunden weiter\n"
             "  snap DATEI.png, dump DATEI.json   der Bildschirm, der Zustand des Programms\n"
             "                 (nach --out)") +
          "\n\n" +
          Tr("Rückgabewerte: 0 fertig; 1 keine Anzeige oder eine Datei, die sich nicht\n"
             "schreiben ließ; 2 eine falsche Option, ein falscher Wert, ein falsches Skript\n"
             "oder ein Film, der sich nicht zeigen lässt.") +
          "\n" + Tr("Handbuch: man orvantis") + "\n";
  return text;
}

}  // namespace shell
