// The three commands of the Film menu: recording through the name dialog and the length menu,
// choosing a film from the list, showing and deleting it.
#include <gtest/gtest.h>

#include <filesystem>

#include "field/picture.h"
#include "film/film_choose.h"
#include "film/film_commands.h"
#include "film/film_file.h"
#include "film/film_record.h"
#include "film_fixture.h"
#include "shell/menus.h"
#include "state/sim_state.h"
#include "ui/menu.h"

namespace {

using testing_support::FilmTest;

// Runs the film commands as a user would, with the dialogs, menus and player fed from a script of
// keys and mouse actions. The commands block until they are finished, so a test first queues its
// steps in script_, then calls the command, and afterwards examines the files, the screen and the
// global state. The steps are played while the command polls for input, and their poll counts or
// conditions decide at which moment of the dialog or recording they arrive. A test that runs
// several cases starts each with a fresh script.
constexpr uint64_t kFrameBytes = 34880;

uint16_t Word(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

class FilmCommandTest : public FilmTest {
 protected:
  // The base class must come first: it installs the scripted backend and the private directory.
  // The menus and the picture then give the commands the screen they start from.
  void SetUp() override {
    FilmTest::SetUp();
    shell::ResetMenusForTests();
    shell::BuildMenus();
    field::DrawPicture();
  }
  // A missing file counts as 0 bytes, so a condition can be polled before the recording has
  // created its film.
  std::size_t FileSize(const std::string& name) const {
    return std::filesystem::exists(Path(name)) ? std::filesystem::file_size(Path(name)) : 0;
  }
  // Waits until the film on disk holds n frames.
  std::function<bool()> FramesOnDisk(uint64_t n) const {
    // For n = 3 the condition holds from 128 + 3 * 34880 = 104768 bytes on.
    return [this, n] { return FileSize("Test.flm") >= 128 + n * kFrameBytes; };
  }
  std::size_t FilesInDirectory() const {
    auto entries = std::filesystem::directory_iterator(dir_);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
  }
  // The four planes down to the status line, which the film list leaves showing its hint.
  static std::vector<std::vector<uint8_t>> ScreenAboveStatusLine() {
    std::vector<std::vector<uint8_t>> planes;
    for (int p = 0; p < 4; ++p) {
      std::vector<uint8_t> bytes = PlaneBytes(p);
      // A row takes 80 bytes in a plane, so this cuts the copy off just above the status line.
      bytes.resize(static_cast<std::size_t>(ui::screenAreas[4].y1 - 1) * 80);
      planes.push_back(std::move(bytes));
    }
    return planes;
  }
  int seen_ = 0;
  // Accepts the proposed name and chooses entry n of the length menu.
  void AcceptNameAndLength(int n) {
    // The first key after the name waits 400 polls, which gives the length menu time to open.
    // Entry n is reached with n - 1 presses of Down, so entry 1 needs Enter alone.
    script_.Key(platform::key::Enter);
    for (int i = 1; i < n; ++i) script_.ExtendedKey(platform::key::Down, i == 1 ? 400 : 100);
    script_.Key(platform::key::Enter, n == 1 ? 400 : 100);
  }
};

TEST_F(FilmCommandTest, RecordingTenFramesPerPeriodWritesTheWholeFilm) {
  // The automatic ESC would end the recording before its last frame.
  script_.autoAnswer = false;
  AcceptNameAndLength(1);
  const shell::real step = state::sim.timeStep;
  film::RecordFilm();
  const std::vector<uint8_t> file = ReadAll("Test.flm");
  // 128 bytes of header and ten frames of 34880 bytes.
  ASSERT_EQ(file.size(), 348928u);
  EXPECT_EQ(Word(file, 2), 10);
  EXPECT_EQ(file[0], 10);
  EXPECT_EQ(file[1], 7);
  EXPECT_EQ(Word(file, 66), 34880);
  EXPECT_EQ(Word(file, 70), 1760);
  EXPECT_EQ(Word(file, 102), 2);  // a 2-D film
  EXPECT_EQ(state::sim.timeStep, step);
  EXPECT_EQ(state::sim.filmViewKind, 2);
  // Ten frames have nine steps between them, so the time ends at 8.64e-7 and not at 9.6e-7.
  EXPECT_NEAR(static_cast<double>(state::sim.simTime), 9 * 9.6e-8, 1e-15);
  EXPECT_EQ(film::frameIndex, 10);
  // The last frame is the picture left on the screen.
  const std::vector<uint8_t> plane1 = PlaneBytes(1);
  EXPECT_TRUE(std::equal(file.end() - kFrameBytes, file.end(), plane1.begin() + 1760));
}

TEST_F(FilmCommandTest, RecordingStopsWithTheFramesCapturedSoFar) {
  struct Case {
    const char* what;
    std::function<void(testing_support::ScriptBackend&)> stop;
    uint16_t frames;
  } cases[] = {
      {"ESC during frame 3",
       [this](testing_support::ScriptBackend& s) {
         // Waiting for the file size instead of a number of polls ties the key to the frame: it
         // arrives once three frames are on disk, and no fourth may follow.
         s.Add({0, FramesOnDisk(3), [] { platform::PushKey(platform::key::Esc); }});
       },
       3},
      {"right button during frame 2",
       [this](testing_support::ScriptBackend& s) {
         s.Add({0, FramesOnDisk(2), [] { platform::FeedPointerButtons(2); }});
         s.Buttons(0, 100);
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The film of the previous case would otherwise make the recording refuse the name.
    std::filesystem::remove(Path("Test.flm"));
    // The assignment replaces the contents of script_ but not the object, so the backend pointer
    // set in SetUp stays valid. It also turns autoAnswer on again, which is why that is switched
    // off anew.
    script_ = testing_support::ScriptBackend();
    script_.autoAnswer = false;
    AcceptNameAndLength(2);
    c.stop(script_);
    film::RecordFilm();
    const std::vector<uint8_t> file = ReadAll("Test.flm");
    EXPECT_EQ(file.size(), 128 + c.frames * kFrameBytes);
    EXPECT_EQ(Word(file, 2), c.frames);
    EXPECT_EQ(film::framesWritten, c.frames);
  }
}

TEST_F(FilmCommandTest, FullDiskEndsTheRecordingAndKeepsAPlayableFilm) {
  script_.autoAnswer = false;
  // Four frames fit and ten bytes of the fifth, so the write fails in the middle of a frame and
  // that frame must not be counted.
  platform::SetFileSizeLimit(128 + 4 * kFrameBytes + 10);
  AcceptNameAndLength(1);
  // With autoAnswer off only this step can close the message box. Settled waits until the message
  // has stood for more than 50 polls, so the key is not pressed before the box is waiting for it.
  script_.Add({0, script_.Settled([] { return !film::lastMessage.empty(); }),
               [] { platform::PushKey(' '); }});
  film::RecordFilm();
  EXPECT_EQ(film::lastMessage, film::StorageErrorText());
  EXPECT_EQ(film::framesWritten, 4);
  const std::vector<uint8_t> file = ReadAll("Test.flm");
  EXPECT_EQ(Word(file, 2), 4);
  platform::SetFileSizeLimit(std::nullopt);
  ASSERT_TRUE(film::LoadCurrentFilm());
  EXPECT_EQ(film::filmFrameCount, 4);
}

TEST_F(FilmCommandTest, NoFilmIsWrittenWhenTheDialogsAreLeftWithoutAnAnswer) {
  struct Case {
    const char* what;
    std::function<void(testing_support::ScriptBackend&)> answer;
    std::string message;
  } cases[] = {
      {"length menu left with ESC",
       [](testing_support::ScriptBackend& s) {
         s.Key(platform::key::Enter);
         s.Key(platform::key::Esc, 400);
       },
       ""},
      {"empty name",
       [](testing_support::ScriptBackend& s) {
         // Four presses clear the proposed name, which is Test.
         for (int i = 0; i < 4; ++i) s.Key(platform::key::Backspace);
         s.Key(platform::key::Enter);
       },
       ""},
      {"name dialog cancelled", [](testing_support::ScriptBackend& s) { s.Key(platform::key::Esc); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script_ = testing_support::ScriptBackend();
    c.answer(script_);
    // A value set by hand shows that a recording given up in the dialogs leaves the time step
    // alone.
    state::sim.timeStep = 3.2e-8L;
    film::RecordFilm();
    EXPECT_EQ(state::sim.timeStep, 3.2e-8L);
    EXPECT_FALSE(film::filmOk);
    EXPECT_EQ(FilesInDirectory(), 0u);
    EXPECT_EQ(film::lastMessage, c.message);
  }
}

TEST_F(FilmCommandTest, ExistingNameIsRefusedWithTheMessage) {
  const std::vector<uint8_t> old = NumberedFilm(1, 1);
  // The proposed name differs from this one only in its case, so the test also requires the
  // comparison to ignore case.
  WriteAll("TEST.FLM", old);
  script_.Key(platform::key::Enter);
  film::RecordFilm();
  EXPECT_EQ(film::lastMessage, film::FileExistsText());
  EXPECT_FALSE(film::filmOk);
  EXPECT_EQ(ReadAll("TEST.FLM"), old);
  EXPECT_EQ(FilesInDirectory(), 1u);
}

TEST_F(FilmCommandTest, FilmAppearingAfterTheNameWasAcceptedIsNotOverwritten) {
  const std::vector<uint8_t> other = NumberedFilm(1, 1);
  script_.Key(platform::key::Enter);
  // The name was free when it was accepted, so a check at that moment is not enough; the recording
  // has to look again when it creates the file.
  script_.Do([&] { WriteAll("test.flm", other); }, 300);  // while the length menu is open
  script_.Key(platform::key::Enter, 100);
  film::RecordFilm();
  EXPECT_EQ(film::lastMessage, film::FileExistsText());
  EXPECT_EQ(ReadAll("test.flm"), other);
  EXPECT_EQ(FilesInDirectory(), 1u);
  EXPECT_EQ(film::framesWritten, 0);
}

TEST_F(FilmCommandTest, ChoosingAListEntryLeavesItsNameWithoutExtension) {
  WriteAll("ABC.FLM", NumberedFilm(1, 1));
  WriteAll("Zeta.flm", NumberedFilm(1, 1));
  std::string headingWhileOpen;
  // The heading has to be read while the list is open, because ChooseFilm puts the load heading
  // back before it returns.
  script_.Do([&] { headingWhileOpen = film::filmListMenu.titles[1]; });
  script_.Key(platform::key::Enter, 10);
  EXPECT_TRUE(film::ChooseFilm(film::DeleteHeading()));
  EXPECT_EQ(film::filmName, "ABC");
  EXPECT_EQ(headingWhileOpen, film::DeleteHeading());
  EXPECT_EQ(film::filmListMenu.titles[1], film::LoadHeading());

  script_ = testing_support::ScriptBackend();
  script_.Key(platform::key::Esc);
  EXPECT_FALSE(film::ChooseFilm(film::LoadHeading()));
}

TEST_F(FilmCommandTest, DeletingErasesTheFilmAndTheFrameFilesOfOldVersions) {
  struct Case {
    const char* what;
    std::vector<uint8_t> header;
    std::vector<std::string> frameFiles;
  } cases[] = {
      {"version 5 with 3 frames", Header(5, 3), {"Alt.1", "Alt.2", "Alt.3"}},
      {"version 7 with 20 frames", Header(7, 20), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll("Alt.flm", c.header);
    for (const auto& f : c.frameFiles) WriteAll(f, std::vector<uint8_t>(33280, 1));
    // In the second case the header declares 20 frames, so 4 lies within the count. The file must
    // survive all the same, since a version 7 film holds its frames itself.
    WriteAll("Alt.4", {4});  // not a frame of either film
    WriteAll("Neu.flm", NumberedFilm(1, 1));
    script_ = testing_support::ScriptBackend();
    // Enter takes the entry selected when the list opens, which is Alt; Neu shows that no other
    // film is touched.
    script_.Key(platform::key::Enter);
    film::DeleteFilm();
    EXPECT_FALSE(std::filesystem::exists(Path("Alt.flm")));
    for (const auto& f : c.frameFiles) EXPECT_FALSE(std::filesystem::exists(Path(f))) << f;
    EXPECT_TRUE(std::filesystem::exists(Path("Alt.4")));
    EXPECT_TRUE(std::filesystem::exists(Path("Neu.flm")));
    EXPECT_EQ(platform::CurrentPointer().x, ui::menuBar.left[5] + 10);
    EXPECT_EQ(platform::CurrentPointer().y, 10);
  }
}

TEST_F(FilmCommandTest, ShowingAFilmBringsTheScreenBack) {
  WriteAll("Test.flm", NumberedFilm(3, 3));
  ui::DrawMenuBar(ui::menuBar);
  ui::HighlightTitle(ui::menuBar, 5);  // as the menu leaves it
  const auto before = ScreenAboveStatusLine();
  script_.Key(platform::key::Enter);
  script_.Key('+', 2000);
  // The mark is read while the player is running, because the command restores the old screen
  // before it returns.
  script_.Do([this] { seen_ = ShownFrameMark(); });
  script_.Key(platform::key::Esc);
  film::ShowFilm();
  EXPECT_EQ(seen_, 2);
  // If the player had ended early, the steps up to ESC would still be waiting in the script.
  EXPECT_TRUE(script_.ScriptDone());
  EXPECT_EQ(ScreenAboveStatusLine(), before);
  EXPECT_EQ(state::sim.filmViewKind, 2);
  EXPECT_EQ(film::filmFrameCount, 3);
}

TEST_F(FilmCommandTest, FilmWithoutFramesGivesTheMessageAndNoPlayer) {
  // The header promises 256 frames but none follow. Loading accepts such a film with a count of 0,
  // so it is the command that has to refuse it before the player starts.
  WriteAll("Test.flm", Header(7, 256));
  ui::HighlightTitle(ui::menuBar, 5);
  const auto before = ScreenAboveStatusLine();
  script_.Key(platform::key::Enter);
  film::ShowFilm();
  EXPECT_EQ(film::lastMessage, film::DamagedFilmText());
  EXPECT_TRUE(film::glyphImage.empty());
  EXPECT_EQ(ScreenAboveStatusLine(), before);
}

}  // namespace
