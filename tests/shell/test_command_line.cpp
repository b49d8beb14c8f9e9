// The command line read once from the table of options: the program's options, the tools'
// options with their typed values, the messages of bad command lines, and the usage texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "command_line_args.h"
#include "lang/catalogue.h"
#include "shell/command_line.h"

namespace {

using namespace shell;
using platform::Adapter;

// Checks how a command line is read in two stages, and the texts shown to the user about it. Parse
// fills a CommandLine or gives an error for an option that is unknown or has a bad value;
// ReadToolRun then turns the collected tool options into typed values or rejects their
// combination. The tests are tables of argument lists, each run on a fresh CommandLine. The
// messages depend on the language in force, which is global state: tests of English texts hold an
// InEnglish for their scope, and the others rely on German being set again afterwards.
bool Parse(std::vector<std::string> args, CommandLine& line, std::string& error,
           Audience audience = Audience::Desktop) {
  return shelltest::ParseArgs(std::move(args), line, error, audience);
}

// The messages below are the English ones; German, the program's default, is the catalogue's
// key, tested apart.
struct InEnglish {
  // The language is set for the whole program, so the guard has to live as long as English texts
  // are expected. The code "en" must be in the catalogue, since the result is dereferenced
  // unchecked.
  InEnglish() { lang::SetLanguage(*lang::LanguageOfCode("en")); }
  // Goes back to German, not to the language found at construction, so that a test which fails
  // early still leaves the default for the next one.
  ~InEnglish() { lang::SetLanguage(lang::german); }
};

// Gives the arguments for failure messages, with a space after each one; that is why the texts
// streamed behind it begin without a space.
std::string Joined(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& a : args) line += a + " ";
  return line;
}

TEST(CommandLineTest, GoodCommandLines) {
  struct Case {
    std::vector<std::string> args;
    // Looks only at the fields the case is about. The empty command line in the first row is the
    // one that pins down the defaults.
    std::function<bool(const CommandLine&)> check;
  };
  const Case cases[] = {
      {{},
       [](const CommandLine& l) {
         // Without options the scale stays 0, which lies outside the factors 1 to 8 that
         // --window-scale takes and so means that none was asked for.
         const platform::Options& o = l.backend;
         return o.adapter == Adapter::Vga && !o.headless && o.outDir == "." && !o.freeMemory &&
                o.scale == 0 && o.firstArgument.empty() && l.tools.empty() && !l.half;
       }},
      {{"--adapter", "herc"},
       [](const CommandLine& l) { return l.backend.adapter == Adapter::Herc; }},
      {{"--adapter=egamono"},
       [](const CommandLine& l) { return l.backend.adapter == Adapter::EgaMono; }},
      {{"--adapter", "ega"},
       [](const CommandLine& l) { return l.backend.adapter == Adapter::Ega; }},
      {{"--headless", "--script", "a.txt", "--out", "shots"},
       [](const CommandLine& l) {
         return l.backend.headless && l.backend.script == "a.txt" && l.backend.outDir == "shots";
       }},
      {{"--no-mouse", "--free-memory", "20000"},
       [](const CommandLine& l) { return l.backend.noMouse && l.backend.freeMemory == 20000; }},
      {{"--free-memory=0"}, [](const CommandLine& l) { return l.backend.freeMemory == 0; }},
      {{"--free-memory", "2147483647"},
       [](const CommandLine& l) { return l.backend.freeMemory == 2147483647; }},
      {{"--window-scale", "3", "--fullscreen"},
       [](const CommandLine& l) { return l.backend.scale == 3 && l.backend.fullscreen; }},
      {{"--window-scale", "fit"},
       [](const CommandLine& l) { return l.backend.scale == platform::windowScaleFit; }},
      {{"--help"}, [](const CommandLine& l) { return l.help && !l.version; }},
      {{"--version"}, [](const CommandLine& l) { return l.version; }},
      {{"--half", "x"},
       [](const CommandLine& l) { return l.half && l.backend.firstArgument == "x"; }},
      {{"--lang", "en"}, [](const CommandLine& l) { return l.language == "en"; }},
      {{"--lang=de"}, [](const CommandLine& l) { return l.language == "de"; }},
      // The first argument that is no option is the program's first argument; later ones are
      // not looked at, as in the DOS version.
      {{"x", "--no-mouse", "y"},
       [](const CommandLine& l) { return l.backend.firstArgument == "x" && l.backend.noMouse; }},
      {{"--", "--no-mouse"},
       [](const CommandLine& l) {
         // After "--" even a word that looks like an option is taken as the first argument, so
         // noMouse must stay off.
         return l.backend.firstArgument == "--no-mouse" && !l.backend.noMouse;
       }},
      {{"-v"}, [](const CommandLine& l) { return l.backend.firstArgument == "-v"; }},
      // A value is never a plain argument, whatever option it belongs to.
      {{"--lang", "en", "--render", "a.png", "--range=2"},
       [](const CommandLine& l) { return l.plain.empty() && l.tools.size() == 2; }},
      {{"--export-gif", "film", "out.gif", "--fps", "5"},
       [](const CommandLine& l) {
         // "film" is the value of --export-gif and "5" that of --fps, which leaves out.gif as the
         // only plain argument; the two options make the two entries in tools.
         return l.plain == std::vector<std::string>{"out.gif"} && l.tools.size() == 2;
       }},
  };
  for (const Case& c : cases) {
    // Created anew for each case, because options of an earlier command line would otherwise still
    // be set when the next one is checked.
    CommandLine line;
    std::string error;
    ASSERT_TRUE(Parse(c.args, line, error)) << Joined(c.args) << ": " << error;
    EXPECT_TRUE(c.check(line)) << Joined(c.args);
  }
}

TEST(CommandLineTest, BadCommandLinesGiveAClearMessage) {
  const InEnglish english;
  struct Case {
    std::vector<std::string> args;
    // The beginning of the expected message. Several rows give only its first words, where another
    // row already covers the rest.
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"--bogus=1"}, "unknown option '--bogus' (see --help)"},
      {{"--adapter", "cga"}, "--adapter must be vga, ega, egamono or herc, not 'cga'"},
      {{"--adapter"}, "--adapter needs an adapter: vga, ega, egamono or herc"},
      {{"--free-memory", "lots"},
       "--free-memory needs a number of bytes from 0 to 2147483647, not 'lots'"},
      {{"--free-memory", "-1"}, "--free-memory needs a number of bytes"},
      {{"--free-memory", "3000000000"}, "--free-memory needs a number of bytes"},
      {{"--window-scale", "0"}, "--window-scale needs a whole factor from 1 to 8 or fit, not '0'"},
      {{"--window-scale", "Fit"}, "--window-scale needs a whole factor from 1 to 8 or fit"},
      {{"--window-scale", "2x"}, "--window-scale needs a whole factor from 1 to 8"},
      {{"--window-scale"}, "--window-scale needs a whole factor"},
      {{"--script", "a.txt"}, "--script needs --headless"},
      {{"--out", "shots"}, "--out needs --headless"},
      {{"--headless", "--window-scale", "2"},
       "--window-scale belongs to the window; a --headless run has none"},
      {{"--fullscreen", "--headless"}, "--fullscreen belongs to the window"},
      {{"--headless", "--script"}, "--script needs a script file"},
      {{"--headless", "--script="}, "--script needs a script file"},
      {{"--headless", "--out="}, "--out needs a directory"},
      {{"--help=me"}, "--help takes no value"},
      {{"--half=1"}, "--half takes no value"},
      {{"--3d=yes"}, "--3d takes no value"},
      {{"--lang", "fr"}, "--lang must be de or en, not 'fr'"},
      {{"--lang=EN"}, "--lang must be de or en, not 'EN'"},
      {{"--lang"}, "--lang needs a language: de or en"},
      {{"--render"}, "--render needs a value"},
      {{"--render", "a.png", "--fps"}, "--fps needs a value"},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    EXPECT_FALSE(Parse(c.args, line, error)) << c.message;
    // rfind with position 0 can match only at the very start, so this tests for a prefix: the
    // error may go on after c.message but must not have anything before it.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << Joined(c.args) << "got: " << error;
  }
}

// The tools' options are read once the tool is known: into typed values, or with the message
// of the option that does not belong there.
TEST(CommandLineTest, ToolOptionsBecomeTypedValuesOrAClearMessage) {
  const InEnglish english;
  struct Case {
    std::vector<std::string> args;
    // An empty message means success, and only then is check called; the failing rows pass any
    // merely to fill the field.
    const char* message;  // empty: the tool run is good
    std::function<bool(const ToolRun&)> check;
  };
  const auto any = [](const ToolRun&) { return true; };
  const Case cases[] = {
      {{"--render", "a.png", "--step", "3", "--range=2", "--3d", "--scale", "4"},
       "",
       [](const ToolRun& r) {
         // scaleGiven is kept beside the value, so that a --scale on the command line can be told
         // from the default.
         return r.mode == kRender && r.target == "a.png" && r.picture.step == 3 &&
                r.picture.range == 2 && r.picture.view3D && r.scale == 4 && r.scaleGiven && !r.svg;
       }},
      {{"--render=a.SVG", "--time", "1e-8", "--half", "--print"},
       "",
       [](const ToolRun& r) {
         // The extension is recognised in capitals too: a.SVG must select the SVG output.
         // picture.time is tested before it is dereferenced, because it is empty when no --time
         // was given.
         return r.svg && r.picture.time && *r.picture.time > 0 && r.picture.half && r.paper;
       }},
      {{"--animate", "a.gif", "--steps-per-period", "30", "--fps=25", "--curves", "--flow"},
       "",
       [](const ToolRun& r) {
         return r.mode == kAnimate && r.picture.stepsPerPeriod == 30 && r.gif.fps == 25 &&
                r.picture.curves && r.picture.flow;
       }},
      {{"--export-gif", "film", "x.gif", "--loop", "--fps", "7"},
       "",
       [](const ToolRun& r) {
         // The first name comes from the option's own value and becomes target; the plain argument
         // behind it becomes output.
         return r.mode == kGif && r.target == "film" && r.output == "x.gif" && r.gif.loop &&
                r.gif.fps == 7;
       }},
      {{"--render", "a.png", "--fps", "5"}, "--fps belongs to --export-gif or --animate", any},
      {{"--export-gif", "f", "--range", "9"}, "--range belongs to --render or --animate", any},
      {{"--animate", "a.gif", "--loop"}, "--loop belongs to --export-gif", any},
      {{"--export-frames", "f", ".", "--time", "0"}, "--time belongs to --render", any},
      {{"--time", "0"}, "--time belongs to --render", any},
      {{"--render", "a.png", "--render", "b.png"}, "--render is given twice", any},
      {{"--render", "a.png", "--animate", "b.gif"},
       "choose one of --render, --animate, --export-gif and --export-frames",
       any},
      {{"--render", "a.png", "--step", "-1"},
       "--step needs a number of time steps from 0 to 1000000, not '-1'",
       any},
      {{"--render", "a.png", "--time", "9.6e-7"},
       "--time needs seconds from 0 up to the period of 9.6e-7 s (not included), not '9.6e-7'",
       any},
      {{"--render", "a.png", "--steps-per-period", "25"},
       "--steps-per-period must be 10, 20, 30, 40, 50, 60 or 70, not '25'",
       any},
      {{"--render", "a.png", "--scale", "9"},
       "--scale needs a whole factor from 1 to 8, not '9'",
       any},
      {{"--animate", "a.gif", "--fps", "0"},
       "--fps needs frames per second from 1 to 50, not '0'",
       any},
      {{"--render", "a.jpg"},
       "--render needs a file name ending in .png or .svg, not 'a.jpg'",
       any},
      {{"--render", "a.png", "x"}, "unexpected argument 'x'", any},
      {{"--export-gif", "f", "a.gif", "b"}, "unexpected argument 'b'", any},
      {{"--export-gif", "f", "--half"},
       "--half belongs to the window, --render and --animate, not to --export-gif",
       any},
      {{"--render", "a.png", "--headless"},
       "--headless belongs to the program's own runs; --render needs no window anyway",
       any},
      {{"--render", "a.png", "--window-scale", "2"},
       "--window-scale and --fullscreen belong to the window; --render takes --scale",
       any},
      {{"--render", "a.png", "--3d", "--half"},
       "--half shows the 2-D picture only; it cannot go with --3d",
       any},
      {{"--export-frames", "f"}, "--export-frames needs a directory after the film's name", any},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    // This stage has to succeed even for the bad rows: whether an option suits the chosen tool,
    // and whether its value is in range, is decided only by ReadToolRun. A failure here would mean
    // that a fault had moved to the wrong stage.
    ASSERT_TRUE(Parse(c.args, line, error)) << Joined(c.args) << ": " << error;
    const bool good = ReadToolRun(line, error);
    if (*c.message == '\0') {
      ASSERT_TRUE(good) << Joined(c.args) << ": " << error;
      EXPECT_TRUE(c.check(line.tool)) << Joined(c.args);
    } else {
      EXPECT_FALSE(good) << Joined(c.args);
      // Unlike the test of bad command lines above, this compares the whole message, so a change
      // of wording in the catalogue has to be repeated in the table.
      EXPECT_EQ(error, c.message) << Joined(c.args);
    }
  }
}

// Every row of the table is in the desktop's usage text; the page's lists only what it takes
// and knows no tool.
// In both languages: each row with its placeholder and its help in the language in force.
TEST(CommandLineTest, TheUsageTextsComeFromTheTable) {
  // Languages are numbered from 0, so the loop takes in a language added to the catalogue without
  // a change here.
  for (lang::Language l = 0; l < lang::LanguageCount(); ++l) {
    lang::SetLanguage(l);
    const std::string desktop = UsageText(Audience::Desktop);
    const std::string browser = UsageText(Audience::Browser);
    for (const OptionRow& row : OptionTable()) {
      const std::string help(lang::Tr(row.help));
      // Builds the start of a row as the usage text prints it: a new line, two spaces, the name,
      // the placeholder if there is one, and a space. The leading newline excludes mentions inside
      // help texts, and the closing space keeps a name from matching a longer one that begins with
      // it.
      const std::string entry =
          "\n  " + std::string(row.name) +
          (row.placeholder.empty() ? "" : " " + std::string(lang::Tr(row.placeholder))) + " ";
      const std::size_t at = desktop.find(entry);
      ASSERT_NE(at, std::string::npos) << lang::LanguageCode(l) << " " << row.name;
      // Only the first line of the help is looked for, since a help text may hold line breaks of
      // its own. Without a break find gives npos and substr takes the whole text. The search
      // starts at the row itself, so that the same words further up do not count.
      EXPECT_NE(desktop.find(help.substr(0, help.find('\n')), at), std::string::npos) << row.name;
      // An equality of two truths, which checks both directions: a desktop-only row must be
      // missing from the page's text, and any other row must be there.
      EXPECT_EQ(browser.find(entry) != std::string::npos, !row.desktopOnly) << row.name;
    }
    // A terminal of 80 columns shows every line whole; a character is a column.
    std::size_t start = 0;
    // Walks from newline to newline; start moves one past the break, so line never contains it.
    for (std::size_t end; (end = desktop.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = desktop.substr(start, end - start);
      std::size_t columns = 0;
      // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. An "ä" is the two
      // bytes C3 A4, of which only C3 adds a column.
      for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(columns, 80u) << lang::LanguageCode(l) << ": " << line;
    }
  }
  // The loop above leaves the last language of the catalogue in force, so German is set explicitly
  // before its text is fetched.
  lang::SetLanguage(lang::german);
  const std::string german = UsageText(Audience::Desktop);
  EXPECT_EQ(german.rfind("Aufruf: orvantis [Optionen] [erstes-Argument]\n", 0), 0u);
  EXPECT_NE(german.find("Info-Datei Orvantis.TXT"), std::string::npos);
  EXPECT_EQ(german.find("Usage"), std::string::npos);
  // Declared only here, because the German text above had to be built first; from this line to the
  // end of the test the texts are English.
  const InEnglish english;
  const std::string text = UsageText(Audience::Desktop);
  EXPECT_EQ(text.rfind("Usage: orvantis [options] [first-argument]\n", 0), 0u);
  EXPECT_NE(text.find("info file Orvantis-en.TXT"), std::string::npos);
  // Looks for German words and letters in the English text, which would show that a row lacks its
  // translation and fell back to the German key.
  for (const char* german : {"Aufruf", "Datei", "Bild", "Vorgabe", "ä", "ö", "ü", "ß"})
    EXPECT_EQ(text.find(german), std::string::npos) << german;
  CommandLine line;
  std::string error;
  // The page does not know the tools at all, so --render gets the same message as a misspelt
  // option, not one about a wrong place.
  EXPECT_FALSE(Parse({"--render", "a.png"}, line, error, Audience::Browser));
  EXPECT_EQ(error, "unknown option '--render' (see --help)");
  EXPECT_TRUE(Parse({"--half", "--lang=en"}, line, error, Audience::Browser)) << error;
}

// German is the default and the catalogue's key: the same faults in German, and the language
// asked for wherever --lang stands (a value that names no language asks for none).
TEST(CommandLineTest, MessagesAreGermanByDefaultAndTheLanguageIsFoundFirst) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unbekannte Option '--bogus' (siehe --help)"},
      {{"--lang", "fr"}, "--lang muss de oder en sein, nicht 'fr'"},
      {{"--lang"}, "--lang braucht eine Sprache: de oder en"},
      {{"--window-scale", "0"}, "--window-scale braucht einen ganzen Faktor von 1 bis 8 oder fit"},
      {{"--fullscreen", "--headless"}, "--fullscreen gehört zum Fenster"},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    // No InEnglish here: the test depends on German being in force, which is why the tests before
    // it have to restore it.
    EXPECT_FALSE(Parse(c.args, line, error)) << c.message;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << Joined(c.args) << "got: " << error;
  }
  CommandLine line;
  std::string error;
  // Parsing accepts the pair, as neither option is wrong by itself; the clash between --flow and
  // --3d appears when the tool run is read.
  ASSERT_TRUE(Parse({"--render", "a.png", "--3d", "--flow"}, line, error)) << error;
  EXPECT_FALSE(ReadToolRun(line, error));
  EXPECT_EQ(error, "--flow zeigt den Energiestrom nur im 2-D-Bild; es geht nicht mit --3d");

  // Builds an argc and argv as main receives them, with the program's name in front. The pointers
  // refer to the strings in args, so args must be complete before the first of them is taken.
  const auto asked = [](std::vector<std::string> args) {
    args.insert(args.begin(), "orvantis");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return LanguageAsked(static_cast<int>(args.size()), argv.data());
  };
  EXPECT_EQ(asked({"--help", "--lang", "en"}), "en");
  // An unknown option in front does not stop the search, so the complaint about it can already be
  // given in English.
  EXPECT_EQ(asked({"--bogus", "--lang=en"}), "en");
  // When --lang is given more than once the last one counts, in whichever of the two spellings.
  EXPECT_EQ(asked({"--lang=en", "--lang", "de"}), "de");
  EXPECT_EQ(asked({"--lang", "fr"}), "");
  EXPECT_EQ(asked({"--lang"}), "");
  EXPECT_EQ(asked({"--script", "--lang", "x"}), "");  // the script's file is called --lang
  EXPECT_EQ(asked({"--", "--lang=en"}), "");
}

}  // namespace
