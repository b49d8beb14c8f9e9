// The three commands of the Film menu: recording through the name dialog and the length menu,
// choosing a film from the list, showing and deleting it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "film/film_choose.h"
#include "film/film_commands.h"
#include "film/film_file.h"
#include "film/film_fixture.h"
#include "film/film_record.h"
#include "machine/display.h"
#include "machine/files.h"
#include "picture/picture.h"
#include "shell/menus.h"
#include "state/sim_state.h"
#include "ui/menu.h"

namespace {

using testing_support::FilmTest;

// Drives the film commands as a user would and checks the files, the screen and the shared state
// they leave. A test first queues keys, clicks and callbacks in script_, then calls a command such
// as RecordFilm or ShowFilm, which works through the queue while it runs; what is queued after the
// call comes too late. The commands share film::films, shell::menus and state::settings, which
// SetUp prepares and the checks read. Films are built or read back as bytes: a header of 128
// bytes, then in version 7 the frames of kFrameBytes each. FilmChoiceTest repeats showing and
// deleting for folders of confusingly similar names.
constexpr uint64_t kFrameBytes = 34880;

// Reads a 16-bit word with the low byte first: the bytes 40 88 (hex) give 0x8840 = 34880. The
// caller must make sure that at + 1 lies inside b.
uint16_t Word(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

class FilmCommandTest : public FilmTest {
 protected:
  // The order matters: the base fixture comes first, then the global menus are emptied before they
  // are built, so that nothing a previous test left in them carries over, and the picture is drawn
  // last to give recordings and screen comparisons something to hold.
  void SetUp() override {
    FilmTest::SetUp();
    shell::menus.Reset();
    shell::BuildMenus();
    field::DrawPicture();
  }
  std::size_t FileSize(const std::string& name) const {
    // A missing file counts as 0 bytes, because file_size would throw. FramesOnDisk is asked
    // before the recording has created its film, so this happens in normal use.
    return std::filesystem::exists(Path(name)) ? std::filesystem::file_size(Path(name)) : 0;
  }
  // Waits until the film on disk holds n frames.
  std::function<bool()> FramesOnDisk(uint64_t n) const {
    // Only returns the condition; the waiting is done by the script, which asks it again and
    // again. For n = 3 it holds from 128 + 3 * 34880 = 104768 bytes on. It captures this, so it
    // must not outlive the fixture.
    return [this, n] { return FileSize("Test.flm") >= 128 + n * kFrameBytes; };
  }
  // True while the picture of frame n of a recording is drawn.
  static std::function<bool()> TracingFrame(int n) {
    return [n] {
      // While frame n is being drawn it is already the current one but not yet counted as written:
      // for n = 4 frameIndex is 4 and framesWritten 3. Both are needed, since frameIndex alone
      // would still hold after the frame has reached the disk.
      return shell::menus.filmMenus.frameIndex == n && film::films.filmState.framesWritten == n - 1;
    };
  }
  std::size_t FilesInDirectory() const {
    auto entries = std::filesystem::directory_iterator(dir_);
    // Counts directory entries of any kind, so a stray scratch file would show up in the tests
    // that expect 0 or 1.
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
  }
  // The four planes down to the status line, which the film list leaves showing its hint.
  static std::vector<std::vector<uint8_t>> ScreenAboveStatusLine() {
    std::vector<std::vector<uint8_t>> planes;
    for (int p = 0; p < 4; ++p) {
      std::vector<uint8_t> bytes = PlaneBytes(p);
      // A row takes 80 bytes in a plane, one bit for each of its 640 pixels, so (y1 - 1) * 80
      // bytes keep the rows 0 to y1 - 2.
      bytes.resize(static_cast<std::size_t>(ui::terminal.screenAreas[4].y1 - 1) * 80);
      planes.push_back(std::move(bytes));
    }
    return planes;
  }
  // Frame mark noted by a script callback while the player is running, to be checked once the
  // command has returned.
  int seen_ = 0;
  // Accepts the proposed name and chooses entry n of the length menu.
  void AcceptNameAndLength(int n) {
    script_.Key(platform::key::Enter);
    // Goes down n - 1 times from the first entry. Whichever key is the first to meet the length
    // menu gets the longer delay of 400, because the menu opens only after the name was accepted:
    // for n = 1 that is Enter, otherwise the first Down.
    for (int i = 1; i < n; ++i) script_.ExtendedKey(platform::key::Down, i == 1 ? 400 : 100);
    script_.Key(platform::key::Enter, n == 1 ? 400 : 100);
  }
};

TEST_F(FilmCommandTest, RecordingTenFramesPerPeriodWritesTheWholeFilm) {
  script_.autoAnswer = false;
  AcceptNameAndLength(1);
  // Recording sets a time step to suit the chosen length, so the user's own step is noted here and
  // must be back afterwards.
  const shell::real step = state::settings.timeStep;
  film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  const std::vector<uint8_t> file = ReadAll("Test.flm");
  // The header and ten frames: 128 + 10 * 34880 = 348928.
  ASSERT_EQ(file.size(), 348928u);
  EXPECT_EQ(Word(file, 2), 10);
  EXPECT_EQ(file[0], 10);
  EXPECT_EQ(file[1], 7);
  // The header repeats the layout used below: word 66 is the size of a frame, and word 70 the
  // offset in the plane at which the frame begins, 1760 / 80 = row 22.
  EXPECT_EQ(Word(file, 66), 34880);
  EXPECT_EQ(Word(file, 70), 1760);
  EXPECT_EQ(Word(file, 102), 2);  // a 2-D film
  EXPECT_EQ(state::settings.timeStep, step);
  EXPECT_EQ(state::filmWords.filmViewKind, film::viewKind2D);
  // Ten frames divide the period of 9.6e-7 s into steps of 9.6e-8 s. The first frame stands at
  // time 0, so the tenth is at step 9, not 10.
  EXPECT_NEAR(static_cast<double>(state::settings.simTime), 9 * 9.6e-8, 1e-15);
  EXPECT_EQ(shell::menus.filmMenus.frameIndex, 10);
  // The last frame is the picture left on the screen.
  const std::vector<uint8_t> plane1 = PlaneBytes(1);
  // A frame is a plain copy of plane 1 from byte 1760 on: 34880 / 80 = 436 rows, that is rows 22
  // to 457. The last frame in the file can therefore be compared directly with the screen.
  EXPECT_TRUE(std::equal(file.end() - kFrameBytes, file.end(), plane1.begin() + 1760));
}

// A film of the half plane is a 2-D film like any other and plays its frames as recorded.
TEST_F(FilmCommandTest, FilmOfTheHalfPlaneRecordsAndPlays) {
  // The half plane is set before the recording and the picture redrawn, so that the screen and the
  // settings agree when the first frame is taken.
  testing_support::SetHalfPlane(true);
  field::RedrawStep();
  script_.autoAnswer = false;
  AcceptNameAndLength(1);
  film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  const std::vector<uint8_t> file = ReadAll("Test.flm");
  ASSERT_EQ(file.size(), 128 + 10 * kFrameBytes);
  EXPECT_EQ(Word(file, 102), 2);
  EXPECT_FALSE(state::settings.mirrorLines);
  const std::vector<uint8_t> plane1 = PlaneBytes(1);
  EXPECT_TRUE(std::equal(file.end() - kFrameBytes, file.end(), plane1.begin() + 1760));
  // The player starts with the first frame as the film holds it.
  const std::vector<uint8_t> firstFrame(file.begin() + 128, file.begin() + 128 + kFrameBytes);

  // A new script drops whatever the recording left unused, so that ScriptDone below speaks only
  // about the keys queued for the player.
  script_ = testing_support::ScriptBackend();
  script_.Key(platform::key::Enter);
  std::vector<uint8_t> shown;
  // Runs while the player is open, after the film was chosen and before ESC closes it. Afterwards
  // the program's own screen is back and the frame could no longer be seen.
  script_.Do([&] {
    const std::vector<uint8_t> now = PlaneBytes(1);
    shown.assign(now.begin() + 1760, now.begin() + 1760 + kFrameBytes);
  });
  script_.Key(platform::key::Esc);
  film::ShowFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_TRUE(script_.ScriptDone());
  EXPECT_EQ(shown, firstFrame);
}

TEST_F(FilmCommandTest, RecordingStopsWithTheFramesCapturedSoFar) {
  struct Case {
    const char* what;
    std::function<void(testing_support::ScriptBackend&)> stop;
    // The number of frames that must be both in the file and in its header.
    uint16_t frames;
  } cases[] = {
      {"ESC during frame 3",
       [this](testing_support::ScriptBackend& s) {
         // An entry with a condition: the key is pushed as soon as the third frame is on disk,
         // however long drawing takes, so the case does not depend on timing.
         s.Add({0, FramesOnDisk(3), [] { platform::PushKey(platform::key::Esc); }});
       },
       3},
      {"right button during frame 2",
       [this](testing_support::ScriptBackend& s) {
         s.Add({0, FramesOnDisk(2), [] { platform::FeedPointerButtons(2); }});
         // Lets the button go again after a while; the press itself comes from the conditional
         // entry before it.
         s.Buttons(0, 100);
       },
       2},
      // The input is emptied before every traced line: a key or a click made while a picture
      // is drawn is gone when the recording looks, and still it stops at the next frame.
      {"ESC while the picture of frame 4 is traced",
       [](testing_support::ScriptBackend& s) {
         s.Add({0, TracingFrame(4), [] { platform::PushKey(platform::key::Esc); }});
       },
       4},
      {"a short right click while the picture of frame 4 is traced",
       [](testing_support::ScriptBackend& s) {
         s.Add({0, TracingFrame(4), [] { platform::FeedPointerButtons(2); }});
         // Released after a delay of only 1, so the button is up again long before the frame is
         // finished. The press must have been remembered, whereas the next case holds it for 2000.
         s.Buttons(0, 1);
       },
       4},
      {"the right button held over the picture of frame 4",
       [](testing_support::ScriptBackend& s) {
         s.Add({0, TracingFrame(4), [] { platform::FeedPointerButtons(2); }});
         s.Buttons(0, 2000);
       },
       4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The film of the previous case has to go first: its name would be refused as already taken,
    // and its size would make FramesOnDisk true at once.
    std::filesystem::remove(Path("Test.flm"));
    script_ = testing_support::ScriptBackend();
    script_.autoAnswer = false;
    // The stop is queued behind the dialog keys, so it cannot take effect before the recording has
    // begun.
    AcceptNameAndLength(2);
    c.stop(script_);
    film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
    const std::vector<uint8_t> file = ReadAll("Test.flm");
    // For 4 frames this is 128 + 139520 = 139648 bytes. File size, header and framesWritten must
    // agree, as a header with the planned count would promise frames that were never captured.
    EXPECT_EQ(file.size(), 128 + c.frames * kFrameBytes);
    EXPECT_EQ(Word(file, 2), c.frames);
    EXPECT_EQ(film::films.filmState.framesWritten, c.frames);
  }
}

// Another program puts a link to a film of its own at the name between two frames: the next
// frame ends the recording with the message, and the other film is not touched.
TEST_F(FilmCommandTest, ALinkPlantedDuringTheRecordingEndsItAndIsNotFollowed) {
  const std::vector<uint8_t> lesson = NumberedFilm(3, 3);
  std::filesystem::create_directory(Path("other"));
  WriteAll("other/Lesson.flm", lesson);
  script_.autoAnswer = false;
  AcceptNameAndLength(2);
  script_.Add({0, FramesOnDisk(3), [this] {
                 // The link is made under another name and renamed over the film, because
                 // create_symlink fails if the name exists, while rename replaces it in one step.
                 // Its target is relative to the folder the link lies in.
                 std::filesystem::create_symlink("other/Lesson.flm", Path("planted"));
                 std::filesystem::rename(Path("planted"), Path("Test.flm"));
               }});
  // Waits until the error message is up and then answers it with a key; without this the recording
  // would go on waiting for one.
  script_.Add({0, script_.Settled([] { return !film::films.filmState.lastMessage.empty(); }),
               [] { platform::PushKey(' '); }});
  film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_EQ(film::films.filmState.lastMessage, film::StorageErrorText());
  EXPECT_EQ(film::films.filmState.framesWritten, 3);
  // A write through the link would have changed this film, so its bytes are compared whole.
  EXPECT_EQ(ReadAll("other/Lesson.flm"), lesson);
  // The link itself stays too: the recording must not clear away at its name something that it did
  // not create.
  EXPECT_TRUE(std::filesystem::is_symlink(Path("Test.flm")));
}

// Two programs showing films in one folder, and twin names of the scratch file the DOS version
// parked its screen in: the screen under the player is the program's own and comes back.
TEST_F(FilmCommandTest, TheScreenUnderThePlayerIsTheProgramsOwn) {
  WriteAll("Test.flm", NumberedFilm(2, 2));
  const std::vector<uint8_t> otherScreen(160000, 0x5A);
  // This file and the next differ only in letter case, so the test needs a file system that tells
  // the two names apart.
  WriteAll("ZWISCHEN.TFX", otherScreen);
  WriteAll("zwischen.tfx", otherScreen);
  // Noted before the player opens, since the screen is to be compared with what the program itself
  // was showing and not with the 0x5A bytes of the files.
  const auto before = ScreenAboveStatusLine();
  script_.Key(platform::key::Enter);  // the film
  // Meanwhile a second program parks its own screen there.
  script_.Do([&] { WriteAll("Zwischen.tfx", otherScreen); }, 2000);
  script_.Key(platform::key::Esc);
  film::ShowFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_TRUE(script_.ScriptDone());
  EXPECT_EQ(film::films.filmState.lastMessage, "");
  EXPECT_EQ(film::films.player.currentFrame, 1);
  EXPECT_EQ(ScreenAboveStatusLine(), before);
  for (const char* name : {"ZWISCHEN.TFX", "zwischen.tfx", "Zwischen.tfx"})
    EXPECT_EQ(ReadAll(name), otherScreen) << name;
}

TEST_F(FilmCommandTest, FullDiskEndsTheRecordingAndKeepsAPlayableFilm) {
  script_.autoAnswer = false;
  // Room for the header, four frames and 10 bytes, so the fifth frame begins to be written and
  // fails partway instead of failing at its first byte.
  platform::SetFileSizeLimit(128 + 4 * kFrameBytes + 10);
  AcceptNameAndLength(1);
  script_.Add({0, script_.Settled([] { return !film::films.filmState.lastMessage.empty(); }),
               [] { platform::PushKey(' '); }});
  film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_EQ(film::films.filmState.lastMessage, film::StorageErrorText());
  EXPECT_EQ(film::films.filmState.framesWritten, 4);
  const std::vector<uint8_t> file = ReadAll("Test.flm");
  // The count in the header must be that of the complete frames, which is what makes the film
  // playable despite its early end.
  EXPECT_EQ(Word(file, 2), 4);
  platform::SetFileSizeLimit(std::nullopt);
  // Loading is the real proof: the film has to pass the same checks as any other when it is
  // opened.
  ASSERT_TRUE(film::LoadCurrentFilm(film::films.filmState).has_value());
  EXPECT_EQ(film::films.filmState.filmFrameCount, 4);
}

TEST_F(FilmCommandTest, NoFilmIsWrittenWhenTheDialogsAreLeftWithoutAnAnswer) {
  struct Case {
    const char* what;
    // Queues the keys that leave the dialogs. It is given the new script of its case, so nothing
    // remains from the previous one.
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
         // Four Backspaces delete the proposed name Test, so that Enter accepts an empty one.
         for (int i = 0; i < 4; ++i) s.Key(platform::key::Backspace);
         s.Key(platform::key::Enter);
       },
       ""},
      {"name dialog cancelled",
       [](testing_support::ScriptBackend& s) { s.Key(platform::key::Esc); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script_ = testing_support::ScriptBackend();
    c.answer(script_);
    // A step chosen by the test, 9.6e-7 / 3.2e-8 = 30 to a period. It must come back exactly,
    // which the comparison without tolerance requires.
    state::settings.timeStep = 3.2e-8L;
    film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
    EXPECT_EQ(state::settings.timeStep, 3.2e-8L);
    EXPECT_FALSE(film::films.filmState.filmOk);
    // Not even an empty film may be created before both dialogs are answered.
    EXPECT_EQ(FilesInDirectory(), 0u);
    EXPECT_EQ(film::films.filmState.lastMessage, c.message);
  }
}

TEST_F(FilmCommandTest, ExistingNameIsRefusedWithTheMessage) {
  const std::vector<uint8_t> old = NumberedFilm(1, 1);
  // Written in capitals while the dialog proposes Test: the names must be compared without regard
  // to letter case. A plain look for Test.flm would find nothing here on a file system that tells
  // cases apart.
  WriteAll("TEST.FLM", old);
  script_.Key(platform::key::Enter);
  film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_EQ(film::films.filmState.lastMessage, film::FileExistsText());
  EXPECT_FALSE(film::films.filmState.filmOk);
  EXPECT_EQ(ReadAll("TEST.FLM"), old);
  EXPECT_EQ(FilesInDirectory(), 1u);
}

TEST_F(FilmCommandTest, FilmAppearingAfterTheNameWasAcceptedIsNotOverwritten) {
  const std::vector<uint8_t> other = NumberedFilm(1, 1);
  script_.Key(platform::key::Enter);
  // At this moment the name has passed its first check. The film can therefore be saved only by a
  // second check when the file is created, again one that ignores letter case.
  script_.Do([&] { WriteAll("test.flm", other); }, 300);  // while the length menu is open
  script_.Key(platform::key::Enter, 100);
  film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_EQ(film::films.filmState.lastMessage, film::FileExistsText());
  // The bytes are compared as well as the number of files, since overwriting the film in place
  // would leave the count at 1.
  EXPECT_EQ(ReadAll("test.flm"), other);
  EXPECT_EQ(FilesInDirectory(), 1u);
  EXPECT_EQ(film::films.filmState.framesWritten, 0);
}

TEST_F(FilmCommandTest, ChoosingAListEntryLeavesItsNameWithoutExtension) {
  WriteAll("ABC.FLM", NumberedFilm(1, 1));
  WriteAll("Zeta.flm", NumberedFilm(1, 1));
  std::string headingWhileOpen;
  // The heading is read by a callback because it holds only while the list is open; after the call
  // the default is back in titles[1].
  script_.Do([&] { headingWhileOpen = shell::menus.filmMenus.list.titles[1]; });
  script_.Key(platform::key::Enter, 10);
  EXPECT_TRUE(
      film::ChooseFilm(film::films.filmState, shell::menus.filmMenus.list, film::DeleteHeading()));
  // The list is sorted, so Enter on the first row picks ABC.FLM, and the name is kept without the
  // extension.
  EXPECT_EQ(film::films.filmState.filmName, "ABC");
  EXPECT_EQ(headingWhileOpen, film::DeleteHeading());
  // The list object is shared by the film commands, so a heading set for deleting must not stay
  // behind for the next one that opens it.
  EXPECT_EQ(shell::menus.filmMenus.list.titles[1], film::LoadHeading());

  script_ = testing_support::ScriptBackend();
  script_.Key(platform::key::Esc);
  EXPECT_FALSE(
      film::ChooseFilm(film::films.filmState, shell::menus.filmMenus.list, film::LoadHeading()));
}

TEST_F(FilmCommandTest, DeletingErasesTheFilmAndTheFrameFilesOfOldVersions) {
  struct Case {
    const char* what;
    std::vector<uint8_t> header;
    // The files that hold the frames of a version 5 film, one for each. Version 7 has its frames
    // in the film itself, so the list is empty there.
    std::vector<std::string> frameFiles;
  } cases[] = {
      {"version 5 with 3 frames", Header(5, 3), {"Alt.1", "Alt.2", "Alt.3"}},
      {"version 7 with 20 frames", Header(7, 20), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll("Alt.flm", c.header);
    for (const auto& f : c.frameFiles) WriteAll(f, std::vector<uint8_t>(33280, 1));
    // It survives for a different reason in each case. With version 5 its number is beyond the 3
    // frames; with version 7 it lies within the 20 frames, but such a film owns no frame files.
    WriteAll("Alt.4", {4});  // not a frame of either film
    WriteAll("Neu.flm", NumberedFilm(1, 1));
    script_ = testing_support::ScriptBackend();
    script_.Key(platform::key::Enter);
    film::DeleteFilm(film::films.filmState, shell::menus.filmMenus);
    EXPECT_FALSE(std::filesystem::exists(Path("Alt.flm")));
    for (const auto& f : c.frameFiles) EXPECT_FALSE(std::filesystem::exists(Path(f))) << f;
    EXPECT_TRUE(std::filesystem::exists(Path("Alt.4")));
    EXPECT_TRUE(std::filesystem::exists(Path("Neu.flm")));
    // After deleting, the pointer is placed 10 pixels to the right of where the Film title begins,
    // ready to open the menu again.
    EXPECT_EQ(platform::CurrentPointer().x, ui::menuBar.left[film::kFilmBarTitle] + 10);
    EXPECT_EQ(platform::CurrentPointer().y, 10);
  }
}

TEST_F(FilmCommandTest, ShowingAFilmBringsTheScreenBack) {
  WriteAll("Test.flm", NumberedFilm(3, 3));
  // The bar and its highlighted title are drawn before the screen is noted, so the comparison also
  // covers the state in which the menu hands over to the command.
  ui::DrawMenuBar(ui::menuBar);
  ui::HighlightTitle(ui::menuBar, film::kFilmBarTitle);  // as the menu leaves it
  const auto before = ScreenAboveStatusLine();
  script_.Key(platform::key::Enter);
  // Moves on from frame 1, so that frame 2 is expected below and the player is known to react to
  // its keys.
  script_.Key('+', 2000);
  script_.Do([this] { seen_ = ShownFrameMark(); });
  script_.Key(platform::key::Esc);
  film::ShowFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_EQ(seen_, 2);
  EXPECT_TRUE(script_.ScriptDone());
  EXPECT_EQ(ScreenAboveStatusLine(), before);
  EXPECT_EQ(state::filmWords.filmViewKind, 2);
  EXPECT_EQ(film::films.filmState.filmFrameCount, 3);
}

TEST_F(FilmCommandTest, FilmWithoutFramesGivesTheMessageAndNoPlayer) {
  // The header announces 256 frames but no frame data follows it, so the count alone must not be
  // trusted.
  WriteAll("Test.flm", Header(7, 256));
  ui::HighlightTitle(ui::menuBar, film::kFilmBarTitle);
  const auto before = ScreenAboveStatusLine();
  script_.Key(platform::key::Enter);
  film::ShowFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_EQ(film::films.filmState.lastMessage, film::DamagedFilmText());
  // The player's glyphImage stays empty, which shows that the command ended before the player was
  // set up.
  EXPECT_TRUE(film::films.player.glyphImage.empty());
  EXPECT_EQ(ScreenAboveStatusLine(), before);
}

// Films for the list: version 7 of one frame, or version 5 with the frame files NAME.1 and
// NAME.2; every byte of frame 1 is the film's mark.
struct ListedFilm {
  std::string entry;
  int version = 7;
  int frameFiles = 2;  // of a version-5 film
};

struct TwinCase {
  const char* what;
  std::vector<ListedFilm> films;
  // May be shorter than films: a name with a backslash exists in the folder but gets no row. Each
  // entry here must also occur in films, as the test looks it up there.
  std::vector<std::string> rows;  // the entries of the list's rows, in their order
};

// Each row is a folder whose names could be mistaken for one another. The pairs that differ only
// in letter case need a file system that keeps them as two files.
const TwinCase kTwinCases[] = {
    {"a second dot", {{"Test.flm"}, {"Test.bak.flm"}}, {"Test.bak.flm", "Test.flm"}},
    {"names longer than a row, cut alike",
     {{"Versuch12345.flm"}, {"Versuch123456.flm"}, {"Kurz.flm"}},
     {"Kurz.flm", "Versuch12345.flm", "Versuch123456.flm"}},
    {"a long name without a twin", {{"Langername.flm"}}, {"Langername.flm"}},
    // Twelve characters fill a row and are shown whole; a name of thirteen is cut.
    {"a name as long as a row and one longer",
     {{"Abcdefgh.flm"}, {"Abcdefghi.flm"}},
     {"Abcdefgh.flm", "Abcdefghi.flm"}},
    {"characters the name dialog does not take",
     {{"x-y.flm"}, {"sp ace.flm"}},
     {"sp ace.flm", "x-y.flm"}},
    {"a backslash, which no file name here holds", {{"A\\B.flm"}, {"AB.flm"}}, {"AB.flm"}},
    {"the extension in capitals", {{"Test.FLM"}, {"Test.flm"}}, {"Test.FLM", "Test.flm"}},
    {"names in other letter case", {{"TEST.flm"}, {"Test.flm"}}, {"TEST.flm", "Test.flm"}},
    {"old films in other letter case", {{"ALT.flm", 5}, {"Alt.flm", 5}}, {"ALT.flm", "Alt.flm"}},
    {"an old film without frame files beside its twin",
     {{"ALT.flm", 5}, {"Alt.flm", 5, 0}},
     {"ALT.flm", "Alt.flm"}},
};

// A row shows a name of up to 12 characters whole, a longer one as its first 11 and "~".
std::string RowText(const std::string& entry) {
  // Versuch12345.flm and Versuch123456.flm both become Versuch1234~, so the text of a row cannot
  // tell which film is meant. Abcdefgh.flm has exactly 12 characters and stays whole;
  // Abcdefghi.flm has 13 and becomes Abcdefghi.f~.
  return entry.size() <= 12 ? entry : entry.substr(0, 11) + "~";
}

// Found by GoogleTest when it prints the parameter of a test; it shows the description instead of
// the raw bytes of the struct.
void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.what; }

// Runs the commands on the folder described by one TwinCase. WriteFilms creates the folder,
// ChooseRow queues the keys, and Remaining tells afterwards which files are left.
class FilmChoiceTest : public FilmCommandTest, public ::testing::WithParamInterface<TwinCase> {
 protected:
  // 10 for the first film, 20 for the second. The gap leaves room for the frame number that
  // WriteFilms adds, so a mark tells film and frame apart.
  static uint8_t Mark(std::size_t film) { return static_cast<uint8_t>(10 * (film + 1)); }
  // Cuts off the four characters of ".flm" or ".FLM"; an entry must therefore be at least that
  // long.
  static std::string Stem(const std::string& entry) { return entry.substr(0, entry.size() - 4); }
  // Every file written for the films, by the film it belongs to.
  std::vector<std::vector<std::string>> WriteFilms() {
    // Starts from an empty folder, so that films deleted in one round are back for the next and no
    // file of an earlier round is left.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::vector<std::vector<std::string>> files;
    const auto& films = GetParam().films;
    for (std::size_t i = 0; i < films.size(); ++i) {
      const ListedFilm& f = films[i];
      // The index in files is the index of the film in the parameter, which the test uses to find
      // the files that belong to the chosen film.
      files.push_back({f.entry});
      if (f.version == 7) {
        std::vector<uint8_t> film = Header(7, 1);
        AppendFrame(film, kFrameBytes, Mark(i));
        WriteAll(f.entry, film);
        continue;
      }
      WriteAll(f.entry, Header(5, 2));
      for (int n = 1; n <= f.frameFiles; ++n) {
        const std::string frame = Stem(f.entry) + "." + std::to_string(n);
        // Frame 1 carries the film's mark and frame 2 the mark plus 1, as 20 and 21 for the second
        // film, so showing the wrong frame is noticed as well as the wrong film.
        WriteAll(frame, std::vector<uint8_t>(33280, static_cast<uint8_t>(Mark(i) + n - 1)));
        files.back().push_back(frame);
      }
    }
    return files;
  }
  // Opens the list, notes its rows and chooses row r (from 1), or leaves it with ESC (r = 0).
  void ChooseRow(std::size_t r, std::vector<std::string>& rows) {
    script_ = testing_support::ScriptBackend();
    platform::FlushKeyboardBuffer();  // the key that answered a message stays waiting
    // Runs only when the command is called later, so rows must still exist then. The heading is in
    // titles[1] and the rows are in titles[2] to titles[9]; unused ones are empty and are skipped.
    script_.Do([&rows] {
      rows.clear();
      for (std::size_t i = 2; i <= 9; ++i)
        if (!shell::menus.filmMenus.list.titles[i].empty())
          rows.push_back(shell::menus.filmMenus.list.titles[i]);
    });
    if (r == 0) {
      script_.Key(platform::key::Esc);
      return;
    }
    // The list opens on its first row, so row r takes r - 1 steps down.
    for (std::size_t i = 1; i < r; ++i) script_.ExtendedKey(platform::key::Down, 100);
    script_.Key(platform::key::Enter, 100);
  }
  std::vector<std::string> Remaining() const {
    std::vector<std::string> names;
    // Leaves out the scratch file of that name, which is none of the films' files.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().filename() != "Zwischen.tfx") names.push_back(e.path().filename().string());
    // A directory is listed in no particular order; sorted names can be compared with one another
    // and with the std::set in the test.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Each row stands for exactly one film entry, and showing or deleting it acts on that entry alone,
// also where two long names are cut to the same row text.
TEST_P(FilmChoiceTest, CommandsActOnExactlyTheChosenEntry) {
  const TwinCase& c = GetParam();
  std::vector<std::string> rows;
  WriteFilms();
  ChooseRow(0, rows);
  EXPECT_FALSE(
      film::ChooseFilm(film::films.filmState, shell::menus.filmMenus.list, film::LoadHeading()));
  std::vector<std::string> shown;
  for (const std::string& entry : c.rows) shown.push_back(RowText(entry));
  // ASSERT, because the rows are chosen by number below: with a wrong list the delete step would
  // be judged against the wrong film.
  ASSERT_EQ(rows, shown);

  for (std::size_t r = 1; r <= c.rows.size(); ++r) {
    const std::string& entry = c.rows[r - 1];
    // Looks for the film by its full entry, since rows are in sorted order and films in the order
    // of the table. It relies on the entry being there and has no bound of its own.
    std::size_t chosen = 0;
    while (c.films[chosen].entry != entry) ++chosen;
    SCOPED_TRACE(entry);

    const auto files = WriteFilms();
    const std::vector<std::string> before = Remaining();
    ChooseRow(r, rows);
    int seen = -1;
    // Byte 3200 of plane 1 is the start of row 40 (3200 / 80), well inside the frame. Since a
    // frame is filled with one value, this single byte identifies the film.
    script_.Do([&seen] { seen = platform::Display().PlaneByte(1, 3200); }, 2000);
    script_.Key(platform::key::Esc);
    film::ShowFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
    // A film without its frame files must give the message about damage. Borrowing the frames of
    // its twin, which differ only in the letter case of their names, would be wrong.
    if (c.films[chosen].frameFiles > 0)
      EXPECT_EQ(seen, Mark(chosen)) << "shown";
    else
      EXPECT_EQ(film::films.filmState.lastMessage, film::DamagedFilmText()) << "shown";
    // Showing a film must neither add nor remove a file.
    EXPECT_EQ(Remaining(), before);

    ChooseRow(r, rows);
    film::DeleteFilm(film::films.filmState, shell::menus.filmMenus);
    std::set<std::string> expected(before.begin(), before.end());
    // Takes away just what WriteFilms noted for the chosen film, so both a frame file left behind
    // and a twin's file deleted along with it make the comparison fail.
    for (const std::string& f : files[chosen]) expected.erase(f);
    EXPECT_EQ(Remaining(), std::vector<std::string>(expected.begin(), expected.end())) << "deleted";
  }
}

INSTANTIATE_TEST_SUITE_P(TwinNames, FilmChoiceTest, ::testing::ValuesIn(kTwinCases),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "a second dot" becomes a_second_dot. The cast is needed
                           // because isalnum is undefined for negative char values. The
                           // descriptions must stay different after the replacement.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST_F(FilmCommandTest, DeletingAnOldFilmThatClaimsEveryFrameLooksAtTheFolderOnce) {
  // 65535 is the largest count a 16-bit word can hold. Trying that many names one after the other
  // would be slow, which is why the folder is to be read once and its entries compared instead.
  WriteAll("Alt.flm", Header(5, 65535));
  for (const char* f : {"Alt.1", "Alt.2", "Alt.40000", "ALT.3", "Alt.01", "Alt.x", "Andere.flm"})
    WriteAll(f, std::vector<uint8_t>(10, 1));
  script_.Key(platform::key::Enter);
  // The counter runs on through the whole program, so only its growth during the call is of use.
  // The limit of 3 leaves room for the list itself, but not for one read per frame.
  const uint64_t reads = platform::DirectoryReads();
  film::DeleteFilm(film::films.filmState, shell::menus.filmMenus);
  EXPECT_LE(platform::DirectoryReads() - reads, 3u);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  // Alt.1, Alt.2 and even Alt.40000 are within the claimed count and go with the film. The others
  // stay: ALT.3 differs in letter case, Alt.01 is not how frame 1 is written, and x is no number.
  EXPECT_EQ(left, (std::vector<std::string>{"ALT.3", "Alt.01", "Alt.x", "Andere.flm"}));
}

TEST_F(FilmCommandTest, RecordingStoresMaskElevenWhateverFilmWasShownBefore) {
  std::vector<uint8_t> shown = NumberedFilm(1, 1);
  // The bytes 89 to 92 of the header are the four plane masks; here they are set to 1, a value
  // that a recording does not write.
  std::fill(shown.begin() + 89, shown.begin() + 93, 1);
  WriteAll("Blau.flm", shown);
  film::films.filmState.filmName = "Blau";
  ASSERT_TRUE(film::LoadCurrentFilm(film::films.filmState).has_value());
  // Makes sure that the loaded film really has changed the shared geometry. Otherwise the check at
  // the end would pass without having tested anything.
  ASSERT_EQ(film::films.filmState.geometry.planeMasks[0], 1);
  script_.autoAnswer = false;
  AcceptNameAndLength(1);
  film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  const std::vector<uint8_t> file = ReadAll("Test.flm");
  ASSERT_EQ(file.size(), 348928u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 89, file.begin() + 93),
            std::vector<uint8_t>(4, 11));
}

TEST_F(FilmCommandTest, FilmWithoutAnyFrameIsRemoved) {
  script_.autoAnswer = false;
  // The header fits, but only 100 bytes of the first frame do. A film of 0 frames would be of no
  // use, so the file is removed, whereas the recording with 4 complete frames keeps its own.
  platform::SetFileSizeLimit(128 + 100);
  AcceptNameAndLength(1);
  script_.Add({0, script_.Settled([] { return !film::films.filmState.lastMessage.empty(); }),
               [] { platform::PushKey(' '); }});
  film::RecordFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_EQ(film::films.filmState.lastMessage, film::StorageErrorText());
  EXPECT_EQ(FilesInDirectory(), 0u);
}

TEST_F(FilmCommandTest, NameDialogTakesEightCharactersAFileNameCanHold) {
  // In the first case the ninth letter replaces the eighth, so that H gives way to I. In the
  // second the backslash is dropped and typing goes on after it.
  struct Case {
    const char* typed;
    const char* file;
  } cases[] = {
      {"ABCDEFGHI", "ABCDEFGI.flm"},
      {"A\\B", "AB.flm"},
      {"a[]^_`z", "a[]^_`z.flm"},
  };
  for (const auto& c : cases) {
    script_ = testing_support::ScriptBackend();
    // Clears the proposed name first, since typed letters would otherwise be added to it.
    for (int i = 0; i < 4; ++i) script_.Key(platform::key::Backspace, 50);
    for (const char* k = c.typed; *k; ++k) script_.Key(static_cast<uint8_t>(*k), 50);
    script_.Key(platform::key::Enter, 50);
    // Opens the dialog by itself, without a recording, so the cases leave no film that could make
    // a later name count as taken.
    film::AskFilmName(film::films.filmState);
    EXPECT_TRUE(film::films.filmState.filmOk) << c.typed;
    EXPECT_EQ(film::films.filmState.filmName + film::films.filmState.filmExtension, c.file);
  }
}

// The film's palette is for the film only: the screen given back looks as it did.
TEST_F(FilmCommandTest, TheProgramsPaletteComesBackAfterShowingAndDeleting) {
  for (bool show : {true, false}) {
    SCOPED_TRACE(show ? "show" : "delete");
    std::vector<uint8_t> white = NumberedFilm(2, 2);
    // The 17 bytes from 72 to 88 are the film's palette: 16 colour registers and the border.
    std::fill(white.begin() + 72, white.begin() + 89, 0xFF);
    WriteAll("Weiss.flm", white);
    // All three start out as zeros, so the check for 63 below fails if the callback never ran.
    platform::PaletteRegisters before{}, during{}, after{};
    platform::GetAllPalette(before);
    script_ = testing_support::ScriptBackend();
    script_.Key(platform::key::Enter);
    if (show) {
      script_.Do([&] { platform::GetAllPalette(during); }, 2000);
      script_.Key(platform::key::Esc);
      film::ShowFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
      // A palette register has six bits, so the film's 0xFF arrives as 63.
      EXPECT_EQ(during[0], 63);  // the film was shown in its own colours
    } else {
      film::DeleteFilm(film::films.filmState, shell::menus.filmMenus);
      EXPECT_FALSE(std::filesystem::exists(Path("Weiss.flm")));
    }
    platform::GetAllPalette(after);
    // Deleting is checked as well, because it also passes through the film list and must leave the
    // colours alone.
    EXPECT_EQ(after, before);
  }
}

// A film the user may only read is shown as any other.
TEST_F(FilmCommandTest, WriteProtectedFilmIsShown) {
  WriteAll("Test.flm", NumberedFilm(2, 2));
  // Replaces all permissions with read for everyone, so opening the film for writing as well would
  // be refused to an ordinary user.
  std::filesystem::permissions(Path("Test.flm"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);
  // -1 is no frame mark, so the test fails if the player never opens and the callback does not
  // run.
  int seen = -1;
  script_.Key(platform::key::Enter);
  script_.Do([&seen] { seen = ShownFrameMark(); }, 2000);
  script_.Key(platform::key::Esc);
  film::ShowFilm(film::films.filmState, film::films.player, shell::menus.filmMenus);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(film::films.filmState.lastMessage, "");
  EXPECT_EQ(film::films.filmState.filmFrameCount, 2);
}

}  // namespace
