// The film file: its header, the frames, the frame readers of all versions and the scratch
// file of the screen.
#include <gtest/gtest.h>

#include <numeric>

#include "film/film_file.h"
#include "film_fixture.h"
#include "graphics/graph.h"

namespace {

using testing_support::FilmTest;

uint16_t Word(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Fills the screen with a pattern that differs in every plane and every byte.
void PaintPlanes() {
  platform::DisplayMemory& d = platform::Display();
  for (int p = 0; p < 4; ++p)
    for (std::size_t i = 0; i < d.PlaneBytes(); ++i)
      d.Plane(p)[i] = static_cast<uint8_t>((i * (2 * p + 3) + 7 * p + (i >> 8)) & 0xFF);
}

class FilmFileTest : public FilmTest {
 protected:
  bool Create() {
    return film::CreateFilm(80, 2, true, 15, 210, film::recordPlanes, film::recordOffset,
                            film::recordBytes);
  }
  bool Load(int16_t& frames) {
    int16_t spare, kind, elevation, azimuth;
    bool mono;
    return film::LoadFilm(film::filmName, frames, spare, kind, mono, elevation, azimuth);
  }
};

TEST_F(FilmFileTest, HeaderHoldsEveryFieldOfTheTable) {
  platform::PaletteRegisters palette = platform::DefaultPalette();
  palette[3] = 42;
  palette[16] = 9;
  platform::SetAllPalette(palette);
  film::filmName = "Kopf";
  ASSERT_TRUE(film::CreateFilm(80, 1, true, -15, 210, 1, 1760, 34880));
  const std::vector<uint8_t> h = ReadAll("Kopf.flm");
  ASSERT_EQ(h.size(), 128u);
  EXPECT_EQ(h[0], 10);
  EXPECT_EQ(h[1], 7);
  EXPECT_EQ(h[2], 0);
  EXPECT_EQ(h[3], 1);  // the count is written when the recording ends
  const uint16_t sizes[] = {0, 0, 639, 479, 640, 480};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Word(h, 4 + 2 * i), sizes[i]) << i;
  const uint8_t triples[48] = {0,   0,   0,   0,   0,   170, 0,   170, 0,   0,   170, 170,
                               170, 0,   0,   170, 0,   170, 170, 85,  0,   170, 170, 170,
                               85,  85,  85,  85,  85,  255, 85,  255, 85,  85,  255, 255,
                               255, 85,  85,  255, 85,  255, 255, 255, 85,  255, 255, 255};
  for (int i = 0; i < 48; ++i) EXPECT_EQ(h[16 + i], triples[i]) << i;
  EXPECT_EQ(h[64], 1);
  EXPECT_EQ(h[65], 1);
  EXPECT_EQ(Word(h, 66), 34880);
  EXPECT_EQ(Word(h, 68), 0);
  EXPECT_EQ(Word(h, 70), 1760);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(h[72 + i], palette[i]) << i;
  for (int i = 89; i < 93; ++i) EXPECT_EQ(h[i], 11) << i;
  for (int i = 93; i < 100; ++i) EXPECT_EQ(h[i], 0) << i;
  EXPECT_EQ(Word(h, 100), 80);
  EXPECT_EQ(Word(h, 102), 1);
  EXPECT_EQ(static_cast<int16_t>(Word(h, 104)), -15);
  EXPECT_EQ(Word(h, 106), 210);
  for (int i = 108; i < 128; ++i) EXPECT_EQ(h[i], 0) << i;
}

TEST_F(FilmFileTest, CapturesDisplayPlaneOneOfTheBandAndCountsTheFrames) {
  ASSERT_TRUE(Create());
  PaintPlanes();
  const std::vector<uint8_t> plane1 = PlaneBytes(1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(film::CaptureFrame());
  EXPECT_EQ(film::framesWritten, 3);
  ASSERT_TRUE(film::WriteFrameCount(3));
  const std::vector<uint8_t> file = ReadAll("Test.flm");
  ASSERT_EQ(file.size(), 128u + 3 * 34880u);
  EXPECT_EQ(Word(file, 2), 3);
  for (int f = 0; f < 3; ++f)
    EXPECT_TRUE(std::equal(file.begin() + 128 + f * 34880, file.begin() + 128 + (f + 1) * 34880,
                           plane1.begin() + 1760))
        << "frame " << f + 1;
}

TEST_F(FilmFileTest, ReplayedFrameWithMaskElevenLeavesPlaneTwoAsTheScreenHadIt) {
  ASSERT_TRUE(Create());
  PaintPlanes();
  const std::vector<uint8_t> stored = PlaneBytes(1);
  ASSERT_TRUE(film::CaptureFrame());
  ASSERT_TRUE(film::WriteFrameCount(1));

  // Another picture: plane 2 set on the left half of every byte, the rest cleared.
  platform::DisplayMemory& d = platform::Display();
  for (int p = 0; p < 4; ++p) std::fill(d.Plane(p), d.Plane(p) + d.PlaneBytes(), p == 2 ? 0xF0 : 0);
  int16_t frames = 0;
  ASSERT_TRUE(Load(frames));
  EXPECT_EQ(frames, 1);
  film::ShowFrame(film::filmName, 1);
  for (std::size_t i = 1760; i < 1760 + 34880u; ++i) {
    ASSERT_EQ(d.Plane(0)[i], stored[i]) << i;
    ASSERT_EQ(d.Plane(1)[i], stored[i]) << i;
    ASSERT_EQ(d.Plane(3)[i], stored[i]) << i;
    ASSERT_EQ(d.Plane(2)[i], 0xF0) << i;
  }
  EXPECT_EQ(d.Plane(0)[1759], 0);  // nothing outside the band
  EXPECT_EQ(d.Plane(0)[1760 + 34880], 0);
  // A set bit shows colour 11, or 15 where plane 2 was set; a clear bit 0, or 4.
  for (int x = 0; x < 16; ++x) {
    const int y = 30;
    const bool bit = (stored[y * 80 + x / 8] >> (7 - x % 8)) & 1;
    const bool plane2 = (x % 8) < 4;
    const int expected = bit ? (plane2 ? 15 : 11) : (plane2 ? 4 : 0);
    EXPECT_EQ(d.GetPixel(x, y), expected) << x;
  }
}

TEST_F(FilmFileTest, HeaderPaletteIsRestoredOnlyWhenBytes73To81AreNotAllZero) {
  struct Case { const char* what; uint8_t byte72, byte80; bool changes; } cases[] = {
      {"all zero", 0, 0, false},
      {"only byte 72 set", 5, 0, false},
      {"byte 80 set", 0, 33, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SetAllPalette(platform::DefaultPalette());
    std::vector<uint8_t> film = NumberedFilm(1, 1);
    std::fill(film.begin() + 72, film.begin() + 89, 0);
    film[72] = c.byte72;
    film[80] = c.byte80;
    WriteAll("Test.flm", film);
    int16_t frames = 0;
    ASSERT_TRUE(Load(frames));
    platform::PaletteRegisters now{};
    platform::GetAllPalette(now);
    if (c.changes) {
      EXPECT_EQ(now[8], 33);
      EXPECT_EQ(now[0], c.byte72);
      EXPECT_EQ(now[1], 0);
    } else {
      EXPECT_EQ(now, platform::DefaultPalette());
    }
  }
}

TEST_F(FilmFileTest, LoadingSetsTheSettingsTheFilmCarries) {
  ASSERT_TRUE(film::CreateFilm(77, 1, true, -20, 300, 1, 1760, 34880));
  ASSERT_TRUE(film::CaptureFrame());
  ASSERT_TRUE(film::WriteFrameCount(1));
  int16_t frames = 0, spare = 0, kind = 0, elevation = 0, azimuth = 0;
  bool mono = false;
  ASSERT_TRUE(film::LoadFilm("Test", frames, spare, kind, mono, elevation, azimuth));
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(spare, 77);
  EXPECT_EQ(kind, 1);
  EXPECT_TRUE(mono);
  EXPECT_EQ(elevation, -20);
  EXPECT_EQ(azimuth, 300);
  EXPECT_EQ(film::filmVersion, 7);
  EXPECT_EQ(film::ShowFrame, &film::ReadSinglePlaneFrame);
}

TEST_F(FilmFileTest, VersionFiveReadsFrameNFromItsOwnFile) {
  // The header of an old film alone, with geometry fields that must be ignored.
  WriteAll("Alt.flm", Header(5, 3, 3, 1000, 0));
  for (uint8_t n = 1; n <= 3; ++n)
    WriteAll("Alt." + std::to_string(n), std::vector<uint8_t>(33280, static_cast<uint8_t>(10 * n)));
  film::filmName = "Alt";
  int16_t frames = 0;
  ASSERT_TRUE(Load(frames));
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(film::ShowFrame, &film::ReadSeparateFrame);
  EXPECT_EQ(film::planeCount, 1);
  EXPECT_EQ(film::bytesPerPlane, 33280);
  EXPECT_EQ(film::bandOffset, 3200);
  for (uint16_t n : {2, 3, 1}) {
    film::ShowFrame("Alt", n);
    const platform::DisplayMemory& d = platform::Display();
    EXPECT_EQ(d.Plane(1)[3200], 10 * n);
    EXPECT_EQ(d.Plane(3)[3200 + 33279], 10 * n);
    EXPECT_EQ(d.Plane(2)[3200], 0);
    EXPECT_EQ(d.Plane(1)[3199], 0);
  }
}

TEST_F(FilmFileTest, VersionSixForcesTheOldGeometryWhateverTheHeaderSays) {
  std::vector<uint8_t> film = Header(6, 2, 2, 1000, 8);
  film[89] = 1;
  AppendFrame(film, 33280, 0x11);
  AppendFrame(film, 33280, 0x22);
  WriteAll("Sechs.flm", film);
  film::filmName = "Sechs";
  int16_t frames = 0;
  ASSERT_TRUE(Load(frames));
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(film::planeCount, 1);
  EXPECT_EQ(film::bytesPerPlane, 33280);
  EXPECT_EQ(film::bandOffset, 3200);
  EXPECT_EQ(film::planeMasks, (std::array<uint8_t, 4>{11, 11, 11, 11}));
  film::ShowFrame("Sechs", 2);
  EXPECT_EQ(platform::Display().Plane(0)[3200], 0x22);
  EXPECT_EQ(platform::Display().Plane(0)[3200 + 33280], 0);
}

TEST_F(FilmFileTest, MultiPlaneReaderPutsEachBlockThroughItsOwnMask) {
  std::vector<uint8_t> film = Header(7, 2, 2, 8000, 400);
  film[89] = 1;  // block 1 into plane 0
  film[90] = 4;  // block 2 into plane 2
  for (uint8_t v : {0x01, 0x02, 0x03, 0x04}) AppendFrame(film, 8000, v);
  WriteAll("Zwei.flm", film);
  film::filmName = "Zwei";
  int16_t frames = 0;
  ASSERT_TRUE(Load(frames));
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(film::ShowFrame, &film::ReadMultiPlaneFrame);
  film::ShowFrame("Zwei", 2);
  const platform::DisplayMemory& d = platform::Display();
  EXPECT_EQ(d.Plane(0)[400], 0x03);
  EXPECT_EQ(d.Plane(2)[400 + 7999], 0x04);
  EXPECT_EQ(d.Plane(1)[400], 0);
  EXPECT_EQ(d.Plane(3)[400], 0);
}

TEST_F(FilmFileTest, FilmNamesAreFoundWithoutRegardToLetterCase) {
  WriteAll("ABC.FLM", NumberedFilm(2, 2));
  int16_t frames = 0, spare, kind, elevation, azimuth;
  bool mono;
  ASSERT_TRUE(film::LoadFilm("ABC", frames, spare, kind, mono, elevation, azimuth));
  EXPECT_EQ(frames, 2);
  film::ShowFrame("abc", 2);
  EXPECT_EQ(ShownFrameMark(), 2);
}

TEST_F(FilmFileTest, AnExistingEntryIsNeverOverwrittenByANewFilm) {
  const std::vector<uint8_t> old = NumberedFilm(1, 1);
  WriteAll("TEST.FLM", old);
  EXPECT_FALSE(Create());
  EXPECT_EQ(film::lastMessage, film::FileExistsText());
  EXPECT_EQ(ReadAll("TEST.FLM"), old);
  auto entries = std::filesystem::directory_iterator(dir_);
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}

TEST_F(FilmFileTest, FullDiskKeepsTheFramesWrittenAndTheirCount) {
  platform::SetFileSizeLimit(128 + 2 * 34880 + 1000);
  ASSERT_TRUE(Create());
  PaintPlanes();
  EXPECT_TRUE(film::CaptureFrame());
  EXPECT_TRUE(film::CaptureFrame());
  EXPECT_FALSE(film::CaptureFrame());
  EXPECT_EQ(film::lastMessage, film::StorageErrorText());
  EXPECT_EQ(film::framesWritten, 2);
  ASSERT_TRUE(film::WriteFrameCount(static_cast<uint16_t>(film::framesWritten)));
  platform::SetFileSizeLimit(std::nullopt);
  int16_t frames = 0;
  ASSERT_TRUE(Load(frames));
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(Word(ReadAll("Test.flm"), 2), 2);
}

TEST_F(FilmFileTest, HeaderThatCannotBeWrittenLeavesNoFilm) {
  platform::SetFileSizeLimit(100);
  EXPECT_FALSE(Create());
  EXPECT_EQ(film::lastMessage, film::StorageErrorText());
  EXPECT_FALSE(std::filesystem::exists(Path("Test.flm")));
}

TEST_F(FilmFileTest, ScratchFileHoldsTheFourPlanesAndBringsTheScreenBack) {
  PaintPlanes();
  std::vector<std::vector<uint8_t>> before;
  for (int p = 0; p < 4; ++p) before.push_back(PlaneBytes(p));
  ASSERT_TRUE(film::SaveScreen(film::scratchFileName));
  const std::vector<uint8_t> file = ReadAll("Zwischen.tfx");
  ASSERT_EQ(file.size(), 160000u);
  for (int p = 0; p < 4; ++p)
    EXPECT_TRUE(std::equal(before[p].begin(), before[p].end(), file.begin() + p * 40000)) << p;
  platform::ClearDevice();
  ASSERT_TRUE(film::RestoreScreen(film::scratchFileName));
  for (int p = 0; p < 4; ++p) EXPECT_EQ(PlaneBytes(p), before[p]) << p;
  EXPECT_EQ(platform::Display().MapMask(), 0x0F);
}

TEST_F(FilmFileTest, ScratchFileDoesNotFollowALinkPlantedUnderItsName) {
  const std::filesystem::path outside = dir_.string() + "-outside";
  { std::ofstream(outside) << "keep me"; }
  std::filesystem::create_symlink(outside, Path("Zwischen.tfx"));
  PaintPlanes();
  ASSERT_TRUE(film::SaveScreen(film::scratchFileName));
  EXPECT_FALSE(std::filesystem::is_symlink(Path("Zwischen.tfx")));
  EXPECT_EQ(std::filesystem::file_size(Path("Zwischen.tfx")), 160000u);
  std::ifstream in(outside);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep me");
  std::filesystem::remove(outside);
}

TEST_F(FilmFileTest, ScratchFileIsCreatedAfreshAndNeverWritesIntoAnotherName) {
  const std::vector<uint8_t> other = NumberedFilm(1, 1);
  WriteAll("Other.flm", other);
  std::filesystem::create_hard_link(Path("Other.flm"), Path("Zwischen.tfx"));
  PaintPlanes();
  ASSERT_TRUE(film::SaveScreen(film::scratchFileName));
  EXPECT_EQ(ReadAll("Other.flm"), other);
  EXPECT_EQ(std::filesystem::file_size(Path("Zwischen.tfx")), 160000u);
  EXPECT_EQ(std::filesystem::hard_link_count(Path("Other.flm")), 1u);
  // A scratch file left from before is replaced the same way.
  ASSERT_TRUE(film::SaveScreen(film::scratchFileName));
  EXPECT_EQ(std::filesystem::file_size(Path("Zwischen.tfx")), 160000u);
}

TEST_F(FilmFileTest, MissingFilesGiveTheMessageAndChangeNothing) {
  PaintPlanes();
  const std::vector<uint8_t> plane1 = PlaneBytes(1);
  int16_t frames = 5;
  film::filmName = "Fehlt";
  EXPECT_FALSE(Load(frames));
  EXPECT_EQ(film::lastMessage, film::StorageErrorText());
  film::lastMessage.clear();
  EXPECT_FALSE(film::RestoreScreen("Fehlt.tfx"));
  EXPECT_EQ(film::lastMessage, film::StorageErrorText());
  film::lastMessage.clear();
  film::ReadSeparateFrame("Fehlt", 1);
  EXPECT_EQ(film::lastMessage, film::StorageErrorText());
  EXPECT_EQ(PlaneBytes(1), plane1);
}

TEST_F(FilmFileTest, DeleteFileIfPresentErasesFilesOnly) {
  WriteAll("Weg.flm", {1, 2, 3});
  std::filesystem::create_directory(Path("Ordner.flm"));
  film::DeleteFileIfPresent("WEG.FLM");
  film::DeleteFileIfPresent("Ordner.flm");
  film::DeleteFileIfPresent("Nie.flm");
  EXPECT_FALSE(std::filesystem::exists(Path("Weg.flm")));
  EXPECT_TRUE(std::filesystem::is_directory(Path("Ordner.flm")));
  EXPECT_TRUE(film::lastMessage.empty());
}

}  // namespace
