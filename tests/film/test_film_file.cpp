// The film file: its header, the frames, the frame readers of all versions, the recording
// that holds its own file, and the screen kept under the player.
#include <gtest/gtest.h>

#include <numeric>

#include "film/film_file.h"
#include "film/film_player.h"
#include "film_fixture.h"
#include "graphics/graph.h"

namespace {

using testing_support::FilmTest;

// Header words are stored low byte first: bytes 0x40, 0x88 give 0x8840 = 34880. The result is
// unsigned, so a field that can be negative has to be cast to int16_t by the caller.
uint16_t Word(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Fills the screen with a pattern that differs in every plane and every byte.
void PaintPlanes() {
  // The multiplier 2p + 3 and the offset 7p set the planes apart: byte 0 is 0, 7, 14 and 21 in
  // planes 0 to 3. The term i >> 8 keeps the pattern from repeating every 256 bytes: in plane 0,
  // byte 256 is 1 where byte 0 is 0. A frame taken from a wrong plane or a wrong offset therefore
  // fails the comparison.
  platform::DisplayMemory& d = platform::Display();
  std::vector<uint8_t> bytes(d.PlaneBytes());
  for (int p = 0; p < 4; ++p) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<uint8_t>((i * (2 * p + 3) + 7 * p + (i >> 8)) & 0xFF);
    // One mask bit per plane, so that each write reaches a single plane.
    d.SetMapMask(static_cast<uint8_t>(1 << p));
    d.WriteBytes(0, bytes.data(), bytes.size());
  }
  // All four planes are opened again; otherwise later drawing would reach plane 3 alone.
  d.SetMapMask(0x0F);
}

// Keeps one recording and one loaded film for each test. The film's name, the frame counts and the
// last message are not here but in the global film::films.filmState, which the tests set
// beforehand and read afterwards.
class FilmFileTest : public FilmTest {
 protected:
  // The settings are, in order, spareWord, viewKind, mono, elevation and azimuth. The name comes
  // from filmState, so a test that wants another one sets it before this call.
  bool Create(film::FilmSettings settings = {80, 2, true, 15, 210}) {
    return recording_.Create(film::films.filmState, settings);
  }
  // Loads the current film; frames is its frame count (-1 when it did not load).
  bool LoadCurrent(int16_t& frames) {
    // The loaded film stays in the fixture because its file object is what reads the frames later.
    // A failed load leaves loaded_ empty, and ShowFrame must not be called then.
    loaded_ = film::LoadFilm(film::films.filmState);
    frames = loaded_ ? loaded_->frameCount : -1;
    return loaded_.has_value();
  }
  // Frames count from 1. The reader's answer is dropped here; a test that needs it calls
  // loaded_->file.ShowFrame itself.
  void ShowFrame(uint16_t n) { loaded_->file.ShowFrame(n); }
  film::Recording recording_;
  std::optional<film::LoadedFilm> loaded_;
};

TEST_F(FilmFileTest, HeaderHoldsEveryFieldOfTheTable) {
  // Two registers are moved off their defaults, so that the header can only match if it was taken
  // from the registers in force and not from a fixed table.
  platform::PaletteRegisters palette = platform::DefaultPalette();
  palette[3] = 42;
  palette[16] = 9;
  platform::SetAllPalette(palette);
  film::films.filmState.filmName = "Kopf";
  // The elevation is negative to show that the sign survives being stored in a 16-bit word.
  ASSERT_TRUE(Create({80, 1, true, -15, 210}));
  const std::vector<uint8_t> h = ReadAll("Kopf.flm");
  ASSERT_EQ(h.size(), 128u);
  EXPECT_EQ(h[0], 10);
  EXPECT_EQ(h[1], 7);
  EXPECT_EQ(h[2], 0);
  EXPECT_EQ(h[3], 1);  // the count is written when the recording ends
  const uint16_t sizes[] = {0, 0, 639, 479, 640, 480};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Word(h, 4 + 2 * i), sizes[i]) << i;
  // Sixteen red, green, blue triples in bytes 16 to 63. They are the standard colours whatever the
  // registers hold: entry 3 is still 0, 170, 170 although register 3 was changed above. Entry 6 is
  // the brown 170, 85, 0, with half the green of its neighbours.
  const uint8_t triples[48] = {0,   0,  0,  0,   0,  170, 0,   170, 0,  0,   170, 170,
                               170, 0,  0,  170, 0,  170, 170, 85,  0,  170, 170, 170,
                               85,  85, 85, 85,  85, 255, 85,  255, 85, 85,  255, 255,
                               255, 85, 85, 255, 85, 255, 255, 255, 85, 255, 255, 255};
  for (int i = 0; i < 48; ++i) EXPECT_EQ(h[16 + i], triples[i]) << i;
  EXPECT_EQ(h[64], 1);
  EXPECT_EQ(h[65], 1);
  // One frame is 34880 bytes, 436 rows of 80 bytes. The band starts at byte 1760, which is row 22,
  // and so ends before row 458.
  EXPECT_EQ(Word(h, 66), 34880);
  EXPECT_EQ(Word(h, 68), 0);
  EXPECT_EQ(Word(h, 70), 1760);
  // The 17 palette registers fill bytes 72 to 88, and the four plane masks follow directly at 89.
  for (int i = 0; i < 17; ++i) EXPECT_EQ(h[72 + i], palette[i]) << i;
  for (int i = 89; i < 93; ++i) EXPECT_EQ(h[i], 11) << i;
  for (int i = 93; i < 100; ++i) EXPECT_EQ(h[i], 0) << i;
  EXPECT_EQ(Word(h, 100), 80);
  EXPECT_EQ(Word(h, 102), 1);
  EXPECT_EQ(static_cast<int16_t>(Word(h, 104)), -15);
  EXPECT_EQ(Word(h, 106), 210);
  for (int i = 108; i < 128; ++i) EXPECT_EQ(h[i], 0) << i;
}

// A frame is the band of a single plane, stored without any packing, so frame f (from 0) starts at
// 128 + f * 34880: the third one at 69888. The count in the header is checked only after Finish,
// which writes it.
TEST_F(FilmFileTest, CapturesDisplayPlaneOneOfTheBandAndCountsTheFrames) {
  ASSERT_TRUE(Create());
  PaintPlanes();
  const std::vector<uint8_t> plane1 = PlaneBytes(1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(recording_.CaptureFrame());
  EXPECT_EQ(film::films.filmState.framesWritten, 3);
  ASSERT_TRUE(recording_.Finish());
  const std::vector<uint8_t> file = ReadAll("Test.flm");
  ASSERT_EQ(file.size(), 128u + 3 * 34880u);
  EXPECT_EQ(Word(file, 2), 3);
  for (int f = 0; f < 3; ++f)
    EXPECT_TRUE(std::equal(file.begin() + 128 + f * 34880, file.begin() + 128 + (f + 1) * 34880,
                           plane1.begin() + 1760))
        << "frame " << f + 1;
}

// Mask 11 is 1 + 2 + 8: the one stored plane is written into planes 0, 1 and 3, and plane 2 keeps
// what it held. Replay therefore depends on the picture already on the screen.
TEST_F(FilmFileTest, ReplayedFrameWithMaskElevenLeavesPlaneTwoAsTheScreenHadIt) {
  ASSERT_TRUE(Create());
  PaintPlanes();
  const std::vector<uint8_t> stored = PlaneBytes(1);
  ASSERT_TRUE(recording_.CaptureFrame());
  ASSERT_TRUE(recording_.Finish());

  // Another picture: plane 2 set on the left half of every byte, the rest cleared.
  platform::DisplayMemory& d = platform::Display();
  for (int p = 0; p < 4; ++p) {
    // 0xF0 sets the four left pixels of each byte, so that both states of plane 2 occur next to
    // each other.
    const std::vector<uint8_t> bytes(d.PlaneBytes(), p == 2 ? 0xF0 : 0);
    d.SetMapMask(static_cast<uint8_t>(1 << p));
    d.WriteBytes(0, bytes.data(), bytes.size());
  }
  d.SetMapMask(0x0F);
  int16_t frames = 0;
  ASSERT_TRUE(LoadCurrent(frames));
  EXPECT_EQ(frames, 1);
  ShowFrame(1);
  for (std::size_t i = 1760; i < 1760 + 34880u; ++i) {
    ASSERT_EQ(d.PlaneByte(0, i), stored[i]) << i;
    ASSERT_EQ(d.PlaneByte(1, i), stored[i]) << i;
    ASSERT_EQ(d.PlaneByte(3, i), stored[i]) << i;
    ASSERT_EQ(d.PlaneByte(2, i), 0xF0) << i;
  }
  // The bytes just before and just after the band must still be zero from the clearing above.
  EXPECT_EQ(d.PlaneByte(0, 1759), 0);  // nothing outside the band
  EXPECT_EQ(d.PlaneByte(0, 1760 + 34880), 0);
  // A set bit shows colour 11, or 15 where plane 2 was set; a clear bit 0, or 4.
  for (int x = 0; x < 16; ++x) {
    const int y = 30;
    // The leftmost pixel is the highest bit. Row 30 lies inside the band, and its second byte,
    // 2401, holds 0xF5 in the stored plane: x = 8 has its bit and plane 2 set and gives 15, x = 12
    // has neither and gives 0, x = 13 has only its bit and gives 11.
    const bool bit = (stored[y * 80 + x / 8] >> (7 - x % 8)) & 1;
    const bool plane2 = (x % 8) < 4;
    const int expected = bit ? (plane2 ? 15 : 11) : (plane2 ? 4 : 0);
    EXPECT_EQ(d.GetPixel(x, y), expected) << x;
  }
}

// An all-zero palette in the header means that the film carries none, and register 0 alone does
// not count as one. Once some later register is set, the whole set is taken over, zeros included.
TEST_F(FilmFileTest, HeaderPaletteIsRestoredOnlyWhenBytes73To81AreNotAllZero) {
  struct Case {
    const char* what;
    uint8_t byte72, byte80;
    bool changes;
  } cases[] = {
      {"all zero", 0, 0, false},
      {"only byte 72 set", 5, 0, false},
      {"byte 80 set", 0, 33, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the default registers, or the palette loaded by the case before would
    // hide a missing change.
    platform::SetAllPalette(platform::DefaultPalette());
    std::vector<uint8_t> film = NumberedFilm(1, 1);
    std::fill(film.begin() + 72, film.begin() + 89, 0);
    film[72] = c.byte72;
    film[80] = c.byte80;
    WriteAll("Test.flm", film);
    int16_t frames = 0;
    ASSERT_TRUE(LoadCurrent(frames));
    platform::PaletteRegisters now{};
    platform::GetAllPalette(now);
    if (c.changes) {
      // Byte 80 is register 80 - 72 = 8. Register 1 going to 0 shows that the zeros of the header
      // were loaded too.
      EXPECT_EQ(now[8], 33);
      EXPECT_EQ(now[0], c.byte72);
      EXPECT_EQ(now[1], 0);
    } else {
      EXPECT_EQ(now, platform::DefaultPalette());
    }
  }
}

TEST_F(FilmFileTest, LoadingSetsTheSettingsTheFilmCarries) {
  ASSERT_TRUE(Create({77, 1, true, -20, 300}));
  ASSERT_TRUE(recording_.CaptureFrame());
  ASSERT_TRUE(recording_.Finish());
  // Every setting differs from the defaults of Create, so none of them can match by accident.
  const auto loaded = film::LoadFilm(film::films.filmState);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->frameCount, 1);
  EXPECT_EQ(loaded->settings.spareWord, 77);
  EXPECT_EQ(loaded->settings.viewKind, 1);
  EXPECT_TRUE(loaded->settings.mono);
  EXPECT_EQ(loaded->settings.elevation, -20);
  EXPECT_EQ(loaded->settings.azimuth, 300);
  EXPECT_EQ(film::films.filmState.filmVersion, 7);
  EXPECT_EQ(film::films.filmState.filmFrameCount, 1);
}

// A film of version 5 is a bare header, with frame n in a file of its own whose extension is the
// number. Each frame is 33280 bytes put at byte 3200, that is 416 rows from row 40 on, whatever
// geometry the header names.
TEST_F(FilmFileTest, VersionFiveReadsFrameNFromItsOwnFile) {
  // The header of an old film alone, with geometry fields that must be ignored.
  WriteAll("Alt.flm", Header(5, 3, 3, 1000, 0));
  for (uint8_t n = 1; n <= 3; ++n)
    WriteAll("Alt." + std::to_string(n), std::vector<uint8_t>(33280, static_cast<uint8_t>(10 * n)));
  film::films.filmState.filmName = "Alt";
  int16_t frames = 0;
  ASSERT_TRUE(LoadCurrent(frames));
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(film::films.filmState.geometry.planeCount, 1);
  EXPECT_EQ(film::films.filmState.geometry.bytesPerPlane, 33280);
  EXPECT_EQ(film::films.filmState.geometry.bandOffset, 3200);
  // The order 2, 3, 1 shows that a frame is found by its number and not by reading on from the
  // last one.
  for (uint16_t n : {2, 3, 1}) {
    ShowFrame(n);
    const platform::DisplayMemory& d = platform::Display();
    EXPECT_EQ(d.PlaneByte(1, 3200), 10 * n);
    EXPECT_EQ(d.PlaneByte(3, 3200 + 33279), 10 * n);
    EXPECT_EQ(d.PlaneByte(2, 3200), 0);
    EXPECT_EQ(d.PlaneByte(1, 3199), 0);
  }
}

// Version 6 keeps its frames in the film file but uses the same fixed geometry as version 5. Frame
// 2 must be read at 128 + 33280 = 33408; the header's own block size of 1000 would lead elsewhere.
TEST_F(FilmFileTest, VersionSixForcesTheOldGeometryWhateverTheHeaderSays) {
  std::vector<uint8_t> film = Header(6, 2, 2, 1000, 8);
  // This mask would send the frame to plane 0 alone if it were obeyed; the loaded masks must all
  // be 11 instead.
  film[89] = 1;
  AppendFrame(film, 33280, 0x11);
  AppendFrame(film, 33280, 0x22);
  WriteAll("Sechs.flm", film);
  film::films.filmState.filmName = "Sechs";
  int16_t frames = 0;
  ASSERT_TRUE(LoadCurrent(frames));
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(film::films.filmState.geometry.planeCount, 1);
  EXPECT_EQ(film::films.filmState.geometry.bytesPerPlane, 33280);
  EXPECT_EQ(film::films.filmState.geometry.bandOffset, 3200);
  EXPECT_EQ(film::films.filmState.geometry.planeMasks, (std::array<uint8_t, 4>{11, 11, 11, 11}));
  ShowFrame(2);
  EXPECT_EQ(platform::Display().PlaneByte(0, 3200), 0x22);
  EXPECT_EQ(platform::Display().PlaneByte(0, 3200 + 33280), 0);
}

// In version 7 the header's geometry counts. A frame here is two blocks of 8000 bytes, so frame 2
// starts at 128 + 2 * 8000 = 16128 and consists of the blocks filled with 3 and 4.
TEST_F(FilmFileTest, MultiPlaneReaderPutsEachBlockThroughItsOwnMask) {
  std::vector<uint8_t> film = Header(7, 2, 2, 8000, 400);
  film[89] = 1;  // block 1 into plane 0
  film[90] = 4;  // block 2 into plane 2
  for (uint8_t v : {0x01, 0x02, 0x03, 0x04}) AppendFrame(film, 8000, v);
  WriteAll("Zwei.flm", film);
  film::films.filmState.filmName = "Zwei";
  int16_t frames = 0;
  ASSERT_TRUE(LoadCurrent(frames));
  EXPECT_EQ(frames, 2);
  ShowFrame(2);
  const platform::DisplayMemory& d = platform::Display();
  EXPECT_EQ(d.PlaneByte(0, 400), 0x03);
  EXPECT_EQ(d.PlaneByte(2, 400 + 7999), 0x04);
  EXPECT_EQ(d.PlaneByte(1, 400), 0);
  EXPECT_EQ(d.PlaneByte(3, 400), 0);
}

// Both the name and the extension differ in case from what is asked for, which matters on file
// systems that tell the two apart.
TEST_F(FilmFileTest, FilmNamesAreFoundWithoutRegardToLetterCase) {
  WriteAll("ABC.FLM", NumberedFilm(2, 2));
  film::films.filmState.filmName = "abc";
  int16_t frames = 0;
  ASSERT_TRUE(LoadCurrent(frames));
  EXPECT_EQ(frames, 2);
  ShowFrame(2);
  EXPECT_EQ(ShownFrameMark(), 2);
}

// The new film would be Test.flm, which a case-sensitive file system would accept beside TEST.FLM.
// Creation has to refuse it all the same, and the count of one entry shows that no second file was
// left behind.
TEST_F(FilmFileTest, AnExistingEntryIsNeverOverwrittenByANewFilm) {
  const std::vector<uint8_t> old = NumberedFilm(1, 1);
  WriteAll("TEST.FLM", old);
  EXPECT_FALSE(Create());
  EXPECT_EQ(film::films.filmState.lastMessage, film::FileExistsText());
  EXPECT_EQ(ReadAll("TEST.FLM"), old);
  auto entries = std::filesystem::directory_iterator(dir_);
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}

TEST_F(FilmFileTest, FullDiskKeepsTheCompleteFramesAndTheirCount) {
  // Room for the header, two frames and 1000 bytes of a third, so that the third write fails
  // midway and not at its start.
  platform::SetFileSizeLimit(128 + 2 * 34880 + 1000);
  ASSERT_TRUE(Create());
  PaintPlanes();
  EXPECT_TRUE(recording_.CaptureFrame());
  EXPECT_TRUE(recording_.CaptureFrame());
  EXPECT_FALSE(recording_.CaptureFrame());
  EXPECT_EQ(film::films.filmState.lastMessage, film::StorageErrorText());
  EXPECT_EQ(film::films.filmState.framesWritten, 2);
  // The part of the third frame that still fitted is cut off again.
  EXPECT_EQ(std::filesystem::file_size(Path("Test.flm")), 128u + 2 * 34880u);
  // The count goes into the header, well below the limit, so the recording can still be finished
  // on a full disk.
  ASSERT_TRUE(recording_.Finish());
  platform::SetFileSizeLimit(std::nullopt);
  int16_t frames = 0;
  ASSERT_TRUE(LoadCurrent(frames));
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(Word(ReadAll("Test.flm"), 2), 2);
}

TEST_F(FilmFileTest, HeaderThatCannotBeWrittenLeavesNoFilm) {
  // The limit is less than the 128 bytes of the header, so creation fails after the file has come
  // into being and must remove it again.
  platform::SetFileSizeLimit(100);
  EXPECT_FALSE(Create());
  EXPECT_EQ(film::films.filmState.lastMessage, film::StorageErrorText());
  EXPECT_FALSE(std::filesystem::exists(Path("Test.flm")));
}

// Whatever another program puts at the film's name while it is recorded, the recording writes
// only into the file it created, and the next frame ends it with the message.
TEST_F(FilmFileTest, TheRecordingWritesOnlyIntoTheFileItCreated) {
  const std::vector<uint8_t> lesson = NumberedFilm(2, 2);
  const std::vector<uint8_t> text = {'n', 'o', 't', 'e', 's', '\n'};
  struct Case {
    const char* what;
    std::function<void(FilmFileTest&)> plant;
    const char* planted;  // the entry that must stay as it was planted
  } cases[] = {
      {"a link to another film renamed over it",
       [](FilmFileTest& t) {
         // The relative target is resolved from the folder of the link. Rename then moves the link
         // itself over the film's name, so that anything opening the film by name would write into
         // Lesson.flm.
         std::filesystem::create_symlink("Lesson.flm", t.Path("planted"));
         std::filesystem::rename(t.Path("planted"), t.Path("Test.flm"));
       },
       "Lesson.flm"},
      {"a text file renamed over it",
       [&](FilmFileTest& t) {
         t.WriteAll("planted", text);
         std::filesystem::rename(t.Path("planted"), t.Path("Test.flm"));
       },
       "Test.flm"},
      {"erased, and a second program records its own Test",
       [&](FilmFileTest& t) {
         std::filesystem::remove(t.Path("Test.flm"));
         t.WriteAll("Test.flm", lesson);
       },
       "Test.flm"},
      {"erased, and a second program records the twin TEST",
       [&](FilmFileTest& t) {
         std::filesystem::remove(t.Path("Test.flm"));
         // Names are looked up without regard to case, so a search for the film by its name could
         // end at this twin.
         t.WriteAll("TEST.flm", lesson);
       },
       "TEST.flm"},
      {"renamed away",
       [](FilmFileTest& t) { std::filesystem::rename(t.Path("Test.flm"), t.Path("Keep.flm")); },
       "Lesson.flm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      std::filesystem::remove(entry);
    WriteAll("Lesson.flm", lesson);
    // The state is shared by all cases; the message and the count of the last one must not pass
    // for results of this one.
    film::films.filmState.Reset();
    film::Recording recording;
    ASSERT_TRUE(recording.Create(film::films.filmState, {80, 2, false, 15, 210}));
    ASSERT_TRUE(recording.CaptureFrame());
    ASSERT_TRUE(recording.CaptureFrame());
    c.plant(*this);
    // Read after planting and before the next frame, so that a single byte written into the entry
    // shows up below.
    const std::vector<uint8_t> planted = ReadAll(c.planted);
    EXPECT_FALSE(recording.CaptureFrame());
    EXPECT_EQ(film::films.filmState.lastMessage, film::StorageErrorText());
    recording.Finish();
    EXPECT_EQ(ReadAll(c.planted), planted);
    EXPECT_EQ(ReadAll("Lesson.flm"), lesson);
    EXPECT_EQ(film::films.filmState.framesWritten, 2);
  }
  // The film renamed away is whole: its two frames and their count.
  EXPECT_EQ(std::filesystem::file_size(Path("Keep.flm")), 128u + 2 * 34880u);
  EXPECT_EQ(Word(ReadAll("Keep.flm"), 2), 2);
}

// A recording cut short by the end of the program (its object destroyed on the way out) still
// writes the number of its complete frames.
TEST_F(FilmFileTest, ARecordingEndedMidwayWritesItsCount) {
  {
    // The inner block destroys the recording without a call of Finish, so the count found below
    // can only come from the destructor.
    film::Recording recording;
    ASSERT_TRUE(recording.Create(film::films.filmState, {80, 2, false, 15, 210}));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(recording.CaptureFrame());
  }
  const std::vector<uint8_t> file = ReadAll("Test.flm");
  ASSERT_EQ(file.size(), 128u + 3 * 34880u);
  EXPECT_EQ(Word(file, 2), 3);
  // One that got no frame is erased, as at a normal end.
  film::films.filmState.filmName = "Leer";
  { ASSERT_TRUE(film::Recording().Create(film::films.filmState, {80, 2, false, 15, 210})); }
  // The recording was a temporary, gone by the end of its statement, so its empty film must
  // already have been erased.
  EXPECT_FALSE(std::filesystem::exists(Path("Leer.flm")));
}

TEST_F(FilmFileTest, TheScreenUnderThePlayerIsKeptInMemory) {
  PaintPlanes();
  std::vector<std::vector<uint8_t>> before;
  for (int p = 0; p < 4; ++p) before.push_back(PlaneBytes(p));
  film::SavedScreen screen;
  screen.Save();
  platform::ClearDevice();
  screen.Restore();
  for (int p = 0; p < 4; ++p) EXPECT_EQ(PlaneBytes(p), before[p]) << p;
  // The restore goes through the planes one mask at a time or otherwise, but must leave all four
  // open for whatever draws next.
  EXPECT_EQ(platform::Display().MapMask(), 0x0F);
  // The screen may not be parked in a file: the film folder stays empty.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(FilmFileTest, MissingFilesGiveTheMessageAndChangeNothing) {
  PaintPlanes();
  const std::vector<uint8_t> plane1 = PlaneBytes(1);
  int16_t frames = 5;
  film::films.filmState.filmName = "Fehlt";
  EXPECT_FALSE(LoadCurrent(frames));
  EXPECT_EQ(film::films.filmState.lastMessage, film::StorageErrorText());
  // A frame file of an old film that has gone is reported to the caller.
  WriteAll("Alt.flm", Header(5, 2));
  WriteAll("Alt.1", std::vector<uint8_t>(33280, 1));
  film::films.filmState.filmName = "Alt";
  // Loading reads only the header of a version 5 film, so it succeeds although Alt.2 does not
  // exist. The gap shows when frame 2 is asked for, and the screen is left as it was.
  ASSERT_TRUE(LoadCurrent(frames));
  EXPECT_EQ(loaded_->file.ShowFrame(2), film::FrameRead::Unopened);
  EXPECT_EQ(PlaneBytes(1), plane1);
}

// The file goes although its name is given in other letters, a directory of a matching name stays,
// and a name that does not exist is passed over without a message.
TEST_F(FilmFileTest, DeleteFileIfPresentErasesFilesOnly) {
  WriteAll("Weg.flm", {1, 2, 3});
  std::filesystem::create_directory(Path("Ordner.flm"));
  film::DeleteFileIfPresent("WEG.FLM");
  film::DeleteFileIfPresent("Ordner.flm");
  film::DeleteFileIfPresent("Nie.flm");
  EXPECT_FALSE(std::filesystem::exists(Path("Weg.flm")));
  EXPECT_TRUE(std::filesystem::is_directory(Path("Ordner.flm")));
  EXPECT_TRUE(film::films.filmState.lastMessage.empty());
}

}  // namespace
