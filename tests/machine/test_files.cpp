// File services in the working directory: letter case, search patterns, safe creation and the
// full disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "machine/files.h"
#include "machine/machine.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Runs the file services against a fresh temporary directory for each test, so that real links,
// pipes and permissions can be set up there. SetUp makes the directory and hands it to
// SetFileRoot; TearDown resets the machine and deletes the directory with its contents. Put and
// Get go around the services through the standard library, which lets a test prepare or inspect a
// file independently. The tests need a file system that tells upper from lower case, since some
// keep names side by side that differ in nothing else.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orv-files-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so pattern has to be a writable string and holds
    // the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    machine.Reset();
    SetFileRoot(root.string());
  }
  void TearDown() override {
    machine.Reset();
    fs::remove_all(root);
  }
  void Put(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is written out
    // before the caller's next line.
    std::ofstream(root / name, std::ios::binary) << content;
  }
  std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, so only a comparison with real content
    // also proves that the file is there.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Search(const std::string& pattern) {
    std::vector<std::string> names;
    SearchRec rec;
    int result = FindFirst(pattern, rec);
    while (result == dosOk) {
      names.push_back(rec.name);
      result = FindNext(rec);
    }
    // A search ends with dosNoMoreFiles whether it found names or not; for *.gif that code must
    // already come from FindFirst.
    EXPECT_EQ(result, dosNoMoreFiles);
    return names;
  }
  std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path root;
};

TEST_F(FilesTest, SearchMatchesPatternsWithoutRegardToCase) {
  for (const char* name : {"ABC.FLM", "test.flm", "Welle.Flm", "Zwischen.tfx", "abc.1", "abc.12"})
    Put(name, "x");
  fs::create_directory(root / "film.flm");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.flm", {"ABC.FLM", "film.flm", "test.flm", "Welle.Flm"}},
      {"*.FLM", {"ABC.FLM", "film.flm", "test.flm", "Welle.Flm"}},
      {"abc.?", {"abc.1"}},
      {"ABC.??", {"abc.12"}},
      {"abc.*", {"abc.1", "abc.12", "ABC.FLM"}},
      {"zwischen.tfx", {"Zwischen.tfx"}},
      {"*", {"abc.1", "abc.12", "ABC.FLM", "film.flm", "test.flm", "Welle.Flm", "Zwischen.tfx"}},
      {"*.gif", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(c.pattern), c.names) << c.pattern;
}

TEST_F(FilesTest, SearchReportsSizeAndDirectories) {
  Put("A.FLM", std::string(300, 'x'));
  fs::create_directory(root / "b.flm");
  SearchRec rec;
  ASSERT_EQ(FindFirst("*.flm", rec), dosOk);
  EXPECT_EQ(rec.name, "A.FLM");
  EXPECT_EQ(rec.size, 300u);
  EXPECT_FALSE(rec.directory);
  ASSERT_EQ(FindNext(rec), dosOk);
  EXPECT_TRUE(rec.directory);
  EXPECT_EQ(FindNext(rec), dosNoMoreFiles);
  EXPECT_EQ(FindNext(rec), dosNoMoreFiles);
}

TEST_F(FilesTest, OpeningFindsAFileInAnyLetterCasePreferringTheExactName) {
  Put("ABC.FLM", "upper");
  FileHandle h = 0;
  ASSERT_EQ(FileOpen("abc.flm", h), dosOk);
  char buf[16];
  std::size_t done = 0;
  ASSERT_EQ(FileRead(h, buf, sizeof buf, done), dosOk);
  EXPECT_EQ(std::string(buf, done), "upper");
  EXPECT_EQ(FileClose(h), dosOk);

  Put("abc.flm", "lower");
  ASSERT_EQ(FileOpen("abc.flm", h), dosOk);
  ASSERT_EQ(FileRead(h, buf, sizeof buf, done), dosOk);
  EXPECT_EQ(std::string(buf, done), "lower");
  FileClose(h);
  // This spelling equals neither file, so the lookup without regard to case must still work when
  // two candidates exist.
  EXPECT_TRUE(FileExists("aBc.FlM"));
  EXPECT_EQ(FileOpen("abd.flm", h), dosFileNotFound);
}

TEST_F(FilesTest, ExactLookupsAndReadingOnlyOpenWhatTheyMay) {
  Put("ABC.FLM", "upper");
  Put("Nur.flm", "read me");
  fs::permissions(root / "Nur.flm", fs::perms::owner_read | fs::perms::group_read);
  // Opening a named pipe can block until the other end is opened, so the Rohr row would hang the
  // test if the services waited for it.
  ASSERT_EQ(::mkfifo((root / "Rohr.flm").c_str(), 0666), 0);
  struct Case {
    const char* name;
    NameMatch match;
    int readWrite, readOnly;  // results of FileOpen and FileOpenRead
  } cases[] = {
      {"abc.flm", NameMatch::AnyCase, dosOk, dosOk},
      {"abc.flm", NameMatch::Exact, dosFileNotFound, dosFileNotFound},
      {"ABC.FLM", NameMatch::Exact, dosOk, dosOk},
      {"Nur.flm", NameMatch::AnyCase, dosAccessDenied, dosOk},             // for every user
      {"Rohr.flm", NameMatch::AnyCase, dosAccessDenied, dosAccessDenied},  // at once
  };
  for (const Case& c : cases) {
    FileHandle h = -1;
    EXPECT_EQ(FileOpen(c.name, h, c.match), c.readWrite) << c.name;
    if (c.readWrite == dosOk) FileClose(h);
    EXPECT_EQ(FileOpenRead(c.name, h, c.match), c.readOnly) << c.name;
    if (c.readOnly != dosOk) continue;
    std::size_t done = 0;
    // The file itself may be writable, as ABC.FLM is; the refusal has to come from the way the
    // handle was opened.
    EXPECT_EQ(FileWrite(h, "x", 1, done), dosAccessDenied) << c.name;
    FileClose(h);
  }
  EXPECT_EQ(FileErase("abc.flm", NameMatch::Exact), dosFileNotFound);
  EXPECT_TRUE(fs::exists(root / "ABC.FLM"));
}

TEST_F(FilesTest, CreateNewRefusesAnExistingNameInAnyCase) {
  Put("Test.flm", "keep");
  FileHandle h = 0;
  EXPECT_EQ(FileCreateNew("TEST.FLM", h), dosFileExists);
  // The link's target does not exist, so a check that follows links would call the name free, and
  // a creation that follows them would make the file nowhere.
  fs::create_symlink(root / "nowhere", root / "dangling.flm");
  EXPECT_EQ(FileCreateNew("dangling.flm", h), dosFileExists);
  EXPECT_EQ(Get(root / "Test.flm"), "keep");
  ASSERT_EQ(FileCreateNew("fresh.flm", h), dosOk);
  FileClose(h);
  EXPECT_FALSE(fs::exists(root / "nowhere"));
}

// A file kept open knows whether its name still holds it: not after the name was erased,
// renamed away, or given to a link or another file.
TEST_F(FilesTest, AnOpenFileTellsWhetherItsNameStillHoldsIt) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool named;
  } cases[] = {
      {"untouched", [] {}, true},
      {"erased", [&] { fs::remove(root / "Test.flm"); }, false},
      {"renamed away", [&] { fs::rename(root / "Test.flm", root / "Keep.flm"); }, false},
      {"a link to it put in its place",
       [&] {
         fs::rename(root / "Test.flm", root / "Keep.flm");
         // Test.flm still leads to the open file, but only through a link; the name itself no
         // longer holds it.
         fs::create_symlink(root / "Keep.flm", root / "Test.flm");
       },
       false},
      {"another file put in its place",
       [&] {
         Put("other", "other");
         fs::rename(root / "other", root / "Test.flm");
       },
       false},
      {"a second name given to it", [&] { fs::create_hard_link(root / "Test.flm", root / "b"); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows leave different names behind. fs::remove accepts a missing name and removes a link
    // rather than its target, so the next FileCreateNew finds Test.flm free.
    for (const char* name : {"Test.flm", "Keep.flm", "b"}) fs::remove(root / name);
    FileHandle h = 0;
    ASSERT_EQ(FileCreateNew("Test.flm", h), dosOk);
    c.change();
    EXPECT_EQ(FileIsNamed(h, "Test.flm"), c.named);
    // The name is compared in its exact letter case, even where Test.flm still holds the file.
    EXPECT_FALSE(FileIsNamed(h, "TEST.FLM"));
    FileClose(h);
  }
}

TEST_F(FilesTest, TruncateCutsTheOpenFileBack) {
  FileHandle h = 0;
  ASSERT_EQ(FileCreateNew("film.flm", h), dosOk);
  std::size_t done = 0;
  ASSERT_EQ(FileWrite(h, "0123456789", 10, done), dosOk);
  EXPECT_EQ(FileTruncate(h, 4), dosOk);
  FileClose(h);
  EXPECT_EQ(Get(root / "film.flm"), "0123");
  EXPECT_EQ(FileTruncate(h, 0), dosInvalidHandle);
}

// Names looked up as names: every spelling in any letter case, wildcards as plain characters.
TEST_F(FilesTest, EntriesNamedFindsEverySpellingAndNoPattern) {
  for (const char* name : {"Test.flm", "TEST.flm", "test.FLM", "Tast.flm", "*.flm"}) Put(name, "x");
  // Here the order is that of the character codes, capitals first, unlike the pattern search
  // above.
  EXPECT_EQ(EntriesNamed("test.flm"),
            (std::vector<std::string>{"TEST.flm", "Test.flm", "test.FLM"}));
  EXPECT_EQ(EntriesNamed("*.flm"), std::vector<std::string>{"*.flm"});
  // Read as a pattern this would match Test.flm and Tast.flm; as a name it matches nothing.
  EXPECT_TRUE(EntriesNamed("T?st.flm").empty());
  EXPECT_TRUE(EntriesNamed("../Test.flm").empty());
}

TEST_F(FilesTest, CreateNewRefusesARivalThatAppearsAfterTheNameWasChecked) {
  // Another program creates the film, or plants a link to a precious file, in the moment
  // between the look at the name and the creation.
  std::ofstream(root / "precious", std::ios::binary) << "precious";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
  };
  const Case cases[] = {
      {"a file", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "rival"; }},
      {"a hard link", [&](const fs::path& p) { fs::create_hard_link(root / "precious", p); }},
      {"a symbolic link", [&](const fs::path& p) { fs::create_symlink(root / "precious", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The name must be free when FileCreateNew looks at it, so that the refusal comes from the
    // creation step.
    fs::remove(root / "Test.flm");
    SetBeforeCreateHook([&](const std::string& path) { c.plant(path); });
    FileHandle h = 0;
    EXPECT_EQ(FileCreateNew("Test.flm", h), dosFileExists);
    // The hook refers to locals of this test, so it must be gone before they are.
    SetBeforeCreateHook(nullptr);
    // Two of the plants lead to this file; opening them for writing with truncation would empty
    // it.
    EXPECT_EQ(Get(root / "precious"), "precious");
  }
  EXPECT_EQ(Get(root / "Test.flm"), "precious");  // the link, untouched
}

TEST_F(FilesTest, DirectoriesAreNeitherOpenedNorCreatedNorErased) {
  fs::create_directory(root / "Films");
  FileHandle h = 0;
  // The names differ from Films in case, so the refusal must also hold for a directory found by
  // the lookup without regard to case.
  EXPECT_NE(FileOpen("films", h), dosOk);
  EXPECT_NE(FileCreateNew("FILMS", h), dosOk);
  EXPECT_NE(FileErase("films"), dosOk);
  EXPECT_TRUE(IsDirectory("FILMS"));
  EXPECT_TRUE(fs::is_directory(root / "Films"));
}

TEST_F(FilesTest, NamesOutsideTheWorkingDirectoryAreRefused) {
  fs::create_directory(root / "sub");
  std::ofstream(root / "sub" / "a.flm") << "x";
  FileHandle h = 0;
  for (const char* name : {"sub/a.flm", "sub\\a.flm", "../a.flm", "..", "", "/etc/passwd"}) {
    EXPECT_NE(FileOpen(name, h), dosOk) << name;
    EXPECT_NE(FileCreateNew(name, h), dosOk) << name;
    EXPECT_NE(FileErase(name), dosOk) << name;
    SearchRec rec;
    EXPECT_NE(FindFirst(name, rec), dosOk) << name;
  }
  // This file was there to be erased by the first two names, had either separator been followed.
  EXPECT_TRUE(fs::exists(root / "sub" / "a.flm"));
}

TEST_F(FilesTest, ReadsStopAtTheEndAndSeeksGoAnywhere) {
  Put("data.bin", "0123456789");
  FileHandle h = 0;
  ASSERT_EQ(FileOpen("DATA.BIN", h), dosOk);
  uint32_t size = 0;
  ASSERT_EQ(FileSizeOf(h, size), dosOk);
  EXPECT_EQ(size, 10u);
  char buf[8];
  std::size_t done = 0;
  ASSERT_EQ(FileSeek(h, 6), dosOk);
  // Eight bytes are asked for and four are left: a short read is still dosOk, so callers have to
  // look at done to notice the end.
  EXPECT_EQ(FileRead(h, buf, sizeof buf, done), dosOk);
  EXPECT_EQ(std::string(buf, done), "6789");
  EXPECT_EQ(FileRead(h, buf, sizeof buf, done), dosOk);
  EXPECT_EQ(done, 0u);
  // Seeking to 50 in a file of 10 bytes succeeds; the read there gives 0 bytes, and the file does
  // not grow.
  ASSERT_EQ(FileSeek(h, 50), dosOk);
  EXPECT_EQ(FileRead(h, buf, sizeof buf, done), dosOk);
  EXPECT_EQ(done, 0u);
  // A write at an offset changes those bytes only (the frame counter of a film header).
  ASSERT_EQ(FileSeek(h, 2), dosOk);
  ASSERT_EQ(FileWrite(h, "ab", 2, done), dosOk);
  FileClose(h);
  EXPECT_EQ(Get(root / "data.bin"), "01ab456789");
}

TEST_F(FilesTest, AFullDiskWritesTheBytesBeforeTheLimitAndSaysSo) {
  SetFileSizeLimit(100);
  FileHandle h = 0;
  ASSERT_EQ(FileCreateNew("film.flm", h), dosOk);
  const std::string block(64, 'p');
  std::size_t done = 0;
  EXPECT_EQ(FileWrite(h, block.data(), block.size(), done), dosOk);
  EXPECT_EQ(done, 64u);
  // 64 bytes are in, so 100 - 64 = 36 still fit. They are written and counted in done although the
  // result is an error.
  EXPECT_EQ(FileWrite(h, block.data(), block.size(), done), dosDiskFull);
  EXPECT_EQ(done, 36u);
  EXPECT_EQ(FileWrite(h, block.data(), block.size(), done), dosDiskFull);
  EXPECT_EQ(done, 0u);
  FileClose(h);
  EXPECT_EQ(fs::file_size(root / "film.flm"), 100u);
}

TEST_F(FilesTest, HandlesAreCheckedAndLimited) {
  std::size_t done = 0;
  char c = 0;
  EXPECT_EQ(FileRead(99, &c, 1, done), dosInvalidHandle);
  EXPECT_EQ(FileClose(-1), dosInvalidHandle);
  FileHandle h = 0;
  ASSERT_EQ(FileCreateNew("a", h), dosOk);
  EXPECT_EQ(FileClose(h), dosOk);
  EXPECT_EQ(FileClose(h), dosInvalidHandle);
  EXPECT_EQ(FileWrite(h, "x", 1, done), dosInvalidHandle);

  std::vector<FileHandle> open;
  int result = dosOk;
  // The cap of 100 ends the loop if no limit is ever reported; the check on dosTooManyFiles then
  // fails.
  while (result == dosOk && open.size() < 100) {
    result = FileOpen("a", h);
    if (result == dosOk) open.push_back(h);
  }
  EXPECT_EQ(result, dosTooManyFiles);
  EXPECT_GE(open.size(), 5u);
  for (FileHandle o : open) EXPECT_EQ(FileClose(o), dosOk);
}

TEST_F(FilesTest, EraseRemovesTheFileOfThatNameInAnyCase) {
  Put("OLD.FLM", "x");
  EXPECT_EQ(FileErase("old.flm"), dosOk);
  EXPECT_FALSE(FileExists("OLD.FLM"));
  EXPECT_EQ(FileErase("old.flm"), dosFileNotFound);
}

}  // namespace
