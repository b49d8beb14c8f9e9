// Films written out as pictures: the frames of an animated GIF and of the PNG files are the
// frames the player shows, in the film's palette and over the 3-D background; a film that the
// player cannot show gives a message for the command line and no message box; the recording
// shows its progress in the window's title.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "film/film_commands.h"
#include "film/film_export.h"
#include "film/film_file.h"
#include "film/film_fixture.h"
#include "film/film_player.h"
#include "film/film_record.h"
#include "formats/gif_decoding.h"
#include "formats/png_writer.h"
#include "lang/catalogue.h"
#include "machine/display.h"
#include "picture/picture.h"
#include "shell/menus.h"
#include "state/sim_state.h"

namespace {

using testing_support::FilmTest;
using testing_support::ScriptBackend;

// Builds films either by recording or from raw bytes, opens them with OpenFilmForExport and
// compares the exported pictures with a reference. For the recorded film the reference is the
// screen itself: a scripted key session steps through the player and keeps the visible band of
// each frame, which the decoded GIF and the enlarged PNG files must match pixel for pixel. The
// hand-made films cover name lookup, damaged or vanishing files and frame counts. The tests share
// global film, menu, language and backend state, so the fixture and the tests themselves set it up
// and put it back.
constexpr int kBandTop = film::recordOffset / 80;
// Division by 80 turns plane bytes into rows: 640 pixels at eight to a byte make 80 bytes a row.
constexpr int kBandRows = film::recordBytes / 80;

// The rows of the film band on the screen, through the palette.
std::vector<uint32_t> BandOnScreen() {
  std::vector<uint32_t> screen;
  platform::RenderRgb(screen);
  // RenderRgb gives the whole screen row by row, 640 pixels each, so a row range becomes an index
  // range by multiplying with 640.
  return {screen.begin() + kBandTop * 640, screen.begin() + (kBandTop + kBandRows) * 640};
}

// Repeats each pixel as a block of scale by scale, without blending. With scale 2 the output pixel
// x = 3, y = 5 comes from column 1, row 2 of the source.
std::vector<uint32_t> Enlarged(const std::vector<uint32_t>& rgb, int width, int scale) {
  const int height = static_cast<int>(rgb.size()) / width;
  std::vector<uint32_t> out;
  for (int y = 0; y < height * scale; ++y)
    for (int x = 0; x < width * scale; ++x) out.push_back(rgb[(y / scale) * width + x / scale]);
  return out;
}

// Adds to FilmTest the film menus, a way to record a real film and a way to collect what the
// player draws, so that a test can hold an export against the player.
class FilmExportTest : public FilmTest {
 protected:
  void SetUp() override {
    FilmTest::SetUp();
    // The menus are one global object, so what an earlier test left in them is dropped before they
    // are built anew.
    shell::menus.Reset();
    shell::BuildMenus();
  }

  // Records ten frames of the 3-D picture as the film "Test".
  void RecordTenFramesIn3D() {
    testing_support::SetDisplay(true, false, false);
    field::DrawPicture();
    state::filmWords.filmViewKind = film::viewKind3D;
    script_.autoAnswer = false;
    film::films.filmState.filmName = "Test";
    film::films.filmState.filmOk = true;
    film::films.filmState.framesWritten = 0;
    // The last argument sets the length: 1 gives the ten frames checked below, while 2 gives
    // twenty in the title test.
    film::RecordFrames(film::films.filmState, film::films.player, shell::menus.filmMenus, 1);
    ASSERT_EQ(film::films.filmState.framesWritten, 10);
    // Assigned in place, so script_ keeps its address while autoAnswer and the rest of the script
    // return to their defaults for the playback that follows.
    script_ = ScriptBackend();
  }

  // Shows the film with the show command and steps through it with "+"; the band of every
  // frame as the player shows it.
  std::vector<std::vector<uint32_t>> FramesThePlayerShows(uint16_t frames) {
    std::vector<std::vector<uint32_t>> shown;
    std::vector<uint16_t> numbers;
    // Runs from inside ShowFilm, between the scripted keys. It keeps the frame number beside the
    // picture, so that a skipped or repeated frame is noticed.
    const auto take = [&] {
      shown.push_back(BandOnScreen());
      numbers.push_back(film::films.player.currentFrame);
    };
    script_.Key(platform::key::Enter);  // the first film of the list
    script_.Do(take, 2000);
    // Starts at 2 because the first frame is on the screen without a "+". Ten frames therefore
    // take nine keys and ten calls of take.
    for (uint16_t n = 2; n <= frames; ++n) {
      script_.Key('+');
      script_.Do(take);
    }
    // Ends the show after the last picture, so that ShowFilm returns. The whole script has to be
    // queued before that call, which consumes it.
    script_.Key(platform::key::Esc);
    film::ShowFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
    std::vector<uint16_t> expected;
    for (uint16_t n = 1; n <= frames; ++n) expected.push_back(n);
    // Makes sure that shown[i] really is frame i + 1, on which the comparisons by index in the
    // caller rely.
    EXPECT_EQ(numbers, expected);
    return shown;
  }
};

TEST_F(FilmExportTest, GifAndPngFramesAreTheFramesThePlayerShows) {
  RecordTenFramesIn3D();
  // A palette of the film's own: another background, line and wall colour.
  std::vector<uint8_t> bytes = ReadAll("Test.flm");
  // The colours start at byte 72 of the film, one EGA colour number each: the byte at 72 + 11
  // comes back below as exported.colours[11]. The change must be on disk before the player and the
  // export read the film.
  bytes[72 + 0] = 0x01;
  bytes[72 + 7] = 0x3C;
  bytes[72 + 11] = 0x3E;
  WriteAll("Test.flm", bytes);
  const auto shown = FramesThePlayerShows(10);
  ASSERT_EQ(shown.size(), 10u);

  film::ExportedFilm exported;
  std::string error;
  ASSERT_TRUE(film::OpenFilmForExport(film::films.filmState, film::films.player, "tEsT.FLM",
                                      exported, error))
      << error;
  // The name comes from the directory entry, not from the spelling "tEsT.FLM" that was asked for,
  // and without its extension.
  EXPECT_EQ(exported.name, "Test");
  EXPECT_EQ(exported.frames, 10);
  EXPECT_EQ(exported.top, kBandTop);
  EXPECT_EQ(exported.height, kBandRows);
  EXPECT_EQ(exported.colours[11], platform::EgaColourRgb(0x3E));

  const std::string gif = Path("film.gif").string();
  // 25 frames a second, scale 1, endless loop. GIF counts delays in hundredths of a second, so
  // each frame must come back with 100 / 25 = 4.
  ASSERT_TRUE(film::ExportGif(exported, gif, {25, 1, true}, error)) << error;
  const gifdecoding::Animation decoded = gifdecoding::Decode(gif);
  ASSERT_TRUE(decoded.error.empty()) << decoded.error;
  EXPECT_EQ(decoded.width, 640);
  EXPECT_EQ(decoded.height, kBandRows);
  EXPECT_TRUE(decoded.loops);
  ASSERT_EQ(decoded.frames.size(), 10u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(decoded.frames[i].rgb, shown[i]) << "GIF frame " << i + 1;
    EXPECT_EQ(decoded.frames[i].delay, 4);
  }

  // Scale 2 doubles both sides, to 1280 by 2 * kBandRows. The files are numbered from 1, hence
  // shown[n - 1] in the comparison.
  ASSERT_TRUE(film::ExportFramePngs(exported, dir_.string(), 2, error)) << error;
  for (uint16_t n = 1; n <= 10; ++n) {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
    ASSERT_TRUE(
        platform::ReadRgbPng(Path(film::FramePngName("Test", n)).string(), w, h, rgb, error))
        << error;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 2 * kBandRows);
    EXPECT_EQ(rgb, Enlarged(shown[n - 1], 640, 2)) << "PNG frame " << n;
  }
}

// The tools find a film as the program does: the entry of exactly that name, else the one entry
// of that name in another letter case; "*" and "?" are characters like others.
TEST_F(FilmExportTest, TheToolsFindTheFilmOfExactlyThatName) {
  // "test" has no exact entry but two that differ only in case, so the error lists both. "Solo"
  // has just one such entry, SOLO.flm, and is accepted.
  struct Case {
    const char* name;
    const char* exported;  // the film taken, or nullptr for an error
    const char* message;   // a part of the error
  } cases[] = {
      {"Test", "Test", nullptr},
      {"TEST", "TEST", nullptr},
      {"Test.flm", "Test", nullptr},
      {"TEST.FLM", "TEST", nullptr},
      {"test", nullptr, "'TEST.flm' und 'Test.flm'"},
      {"Solo", "SOLO", nullptr},
      {"*", nullptr, "es gibt keinen Film '*'"},
      {"?est", nullptr, "es gibt keinen Film '?est'"},
      {"T*", nullptr, "es gibt keinen Film 'T*'"},
  };
  // Test.flm and TEST.flm must exist side by side, which needs a file system that tells letter
  // case apart.
  WriteAll("Test.flm", NumberedFilm(1, 1));
  WriteAll("TEST.flm", NumberedFilm(2, 2));
  WriteAll("SOLO.flm", NumberedFilm(3, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    film::ExportedFilm exported;
    std::string error;
    const bool opened =
        film::OpenFilmForExport(film::films.filmState, film::films.player, c.name, exported, error);
    EXPECT_EQ(opened, c.exported != nullptr) << error;
    if (c.exported) {
      EXPECT_EQ(exported.name, c.exported);
    }
    if (c.message) {
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
  }
}

// The film is read through the handle it was opened with: erased in the middle of an export,
// it is still exported whole; a frame file of an old film that goes is named in the error.
TEST_F(FilmExportTest, AFilmErasedDuringTheExportIsExportedWholeOrNamed) {
  WriteAll("Test.flm", NumberedFilm(3, 3));
  film::ExportedFilm exported;
  std::string error;
  ASSERT_TRUE(
      film::OpenFilmForExport(film::films.filmState, film::films.player, "Test", exported, error))
      << error;
  // On POSIX systems a removed file keeps its contents as long as a handle is open, so all three
  // frames can still be read.
  std::filesystem::remove(Path("Test.flm"));
  ASSERT_TRUE(film::ExportGif(exported, Path("Test.gif").string(), {}, error)) << error;
  EXPECT_EQ(gifdecoding::Decode(Path("Test.gif").string()).frames.size(), 3u);

  // A film with this header keeps its frames in files of their own, here Alt.1 and Alt.2, and
  // Alt.flm holds the header alone.
  WriteAll("Alt.flm", Header(5, 2));
  for (uint8_t n = 1; n <= 2; ++n)
    WriteAll("Alt." + std::to_string(n), std::vector<uint8_t>(33280, n));
  film::ExportedFilm old;
  ASSERT_TRUE(film::OpenFilmForExport(film::films.filmState, film::films.player, "Alt", old, error))
      << error;
  // Removed only after the film was opened, so the failure comes while frames are being read:
  // frame 1 is still there, frame 2 is not.
  std::filesystem::remove(Path("Alt.2"));
  EXPECT_FALSE(film::ExportGif(old, Path("Alt.gif").string(), {}, error));
  EXPECT_EQ(error,
            "Bild 2 des Films 'Alt' lässt sich nicht lesen: seine Datei Alt.2 lässt sich nicht "
            "öffnen");
  EXPECT_EQ(film::films.filmState.lastMessage, "");
  // Although frame 1 was readable, a failed export must leave no partial GIF behind.
  EXPECT_FALSE(std::filesystem::exists(Path("Alt.gif")));
}

TEST(ExportedFramesText, SaysWhyThereAreFewerFramesThanTheHeaderGives) {
  const auto text = [](uint16_t frames, uint16_t complete, uint16_t promised) {
    film::ExportedFilm exported;
    exported.frames = frames;
    exported.complete = complete;
    exported.promised = promised;
    return film::ExportedFramesText(exported);
  };
  EXPECT_EQ(text(1, 1, 1), "1 Bild");
  EXPECT_EQ(text(3, 3, 256), "3 Bilder (die vollständigen der 256, die sein Kopf angibt)");
  // The language is global: the two checks above expect German, those below English, and German is
  // set again at the end for the tests that follow.
  lang::SetLanguage(*lang::LanguageOfCode("en"));
  // In the last row both limits apply, 40000 complete frames being fewer than the 65535 promised
  // and more than 32767. The text then gives only the limit of the player.
  struct Case {
    uint16_t frames, complete, promised;
    const char* text;
  } cases[] = {
      {10, 10, 10, "10 frames"},
      {1, 1, 1, "1 frame"},
      {3, 3, 256, "3 frames (the complete ones of the 256 its header gives)"},
      {32767, 65535, 65535,
       "32767 frames (the first 32767 of its 65535 complete ones: a film is shown with at most "
       "32767)"},
      {32767, 40000, 65535,
       "32767 frames (the first 32767 of its 40000 complete ones: a film is shown with at most "
       "32767)"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.frames, c.complete, c.promised), c.text);
  lang::SetLanguage(lang::german);
}

TEST_F(FilmExportTest, FilmThePlayerCannotShowGivesAMessageAndNoBox) {
  // Appends half a frame, as a recording that broke off would. It must not be counted: after a
  // bare header there are 0 complete frames, after three whole ones still 3.
  const auto halfFrame = [](std::vector<uint8_t> film) {
    film.resize(film.size() + film::recordBytes / 2, 1);
    return film;
  };
  // Each make function receives the fixture, because the files can only be written once the loop
  // has emptied the directory for that case.
  struct Case {
    const char* what;
    std::string name;
    std::function<void(FilmExportTest&)> make;
    const char* message;  // a part of the message, or nullptr when the film is exported
    uint16_t frames;
  } cases[] = {
      {"no such film", "Test", [](FilmExportTest&) {}, "es gibt keinen Film", 0},
      {"a path", "../Test", [](FilmExportTest& t) { t.WriteAll("Test.flm", NumberedFilm(2, 2)); },
       "ist kein Filmname", 0},
      {"a directory of the film's name", "Test",
       [](FilmExportTest& t) { std::filesystem::create_directory(t.Path("Test.flm")); },
       "ist ein Verzeichnis", 0},
      {"header cut short", "Test",
       [](FilmExportTest& t) {
         auto film = Header(7, 3);
         film.resize(100);
         t.WriteAll("Test.flm", film);
       },
       "beschädigt", 0},
      {"frames beyond the display plane", "Test",
       [](FilmExportTest& t) { t.WriteAll("Test.flm", Header(7, 3, 1, film::recordBytes, 6000)); },
       "beschädigt", 0},
      {"no complete frame", "Test",
       [&](FilmExportTest& t) { t.WriteAll("Test.flm", halfFrame(Header(7, 256))); },
       "kein vollständiges Bild", 0},
      {"a link to nowhere", "Test",
       [](FilmExportTest& t) {
         std::filesystem::create_symlink("Nirgends.flm", t.Path("Test.flm"));
       },
       "nicht zum Lesen öffnen", 0},
      {"a pipe of the film's name", "Test",
       [](FilmExportTest& t) { ASSERT_EQ(::mkfifo(t.Path("Test.flm").c_str(), 0644), 0); },
       "nicht zum Lesen öffnen", 0},
      {"a recording cut off after three frames", "test",
       [&](FilmExportTest& t) { t.WriteAll("TEST.flm", halfFrame(NumberedFilm(3, 256))); }, nullptr,
       3},
      {"a write-protected film", "Test",
       [&](FilmExportTest& t) {
         t.WriteAll("Test.flm", halfFrame(NumberedFilm(3, 256)));
         // Reading permission alone has to be enough for an export.
         std::filesystem::permissions(t.Path("Test.flm"), std::filesystem::perms::owner_read);
       },
       nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some cases leave a directory, a link or a pipe under the name Test.flm, which would get in
    // the way of the next case.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    film::films.filmState.lastMessage.clear();
    c.make(*this);
    film::ExportedFilm exported;
    std::string error;
    const bool opened =
        film::OpenFilmForExport(film::films.filmState, film::films.player, c.name, exported, error);
    // Holds for both outcomes: the reason for a failure arrives in error alone, and lastMessage,
    // cleared before each case, stays untouched.
    EXPECT_EQ(film::films.filmState.lastMessage, "");
    if (c.message) {
      EXPECT_FALSE(opened);
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(exported.frames, c.frames);
    // Both films that can be exported promise 256 frames in their header but hold three, so
    // promised and frames must be kept apart.
    EXPECT_EQ(exported.promised, 256);
    ASSERT_TRUE(film::ExportGif(exported, Path("cut.gif").string(), {}, error)) << error;
    const gifdecoding::Animation decoded = gifdecoding::Decode(Path("cut.gif").string());
    EXPECT_EQ(decoded.frames.size(), c.frames);
    // The default options, given as {}, make a GIF that does not loop.
    EXPECT_FALSE(decoded.loops);
    std::vector<uint8_t> indices;
    for (uint16_t n = 1; n <= c.frames; ++n) {
      ASSERT_TRUE(film::ReadExportFrame(exported, n, indices, error)) << error;
      // ShownFrameMark takes no argument: it looks at the shared state that ReadExportFrame leaves
      // behind, not at indices, and must find the number of the frame just read.
      EXPECT_EQ(ShownFrameMark(), n);
    }
  }
}

// Records every title message the program sets.
class TitleBackend : public ScriptBackend {
 public:
  void SetTitleMessage(const std::string& utf8) override { titles.push_back(utf8); }
  std::vector<std::string> titles;
};

TEST_F(FilmExportTest, RecordingShowsItsProgressInTheTitleAndClearsItAtTheEnd) {
  TitleBackend backend;
  backend.autoAnswer = false;
  platform::SetBackend(&backend);
  field::DrawPicture();
  film::films.filmState.filmName = "Test";
  film::films.filmState.filmOk = true;
  film::films.filmState.framesWritten = 0;
  film::RecordFrames(film::films.filmState, film::films.player, shell::menus.filmMenus, 2);
  std::vector<std::string> expected;
  for (int n = 1; n <= 20; ++n) expected.push_back("Aufnahme " + std::to_string(n) + " / 20");
  expected.emplace_back("");
  // Compares the whole sequence, so a title that is missing, repeated or out of order fails as
  // well.
  EXPECT_EQ(backend.titles, expected);
  // The backend is a local object and ends with this test, so the fixture's own must be in place
  // again before the teardown runs.
  platform::SetBackend(&script_);
}

}  // namespace
