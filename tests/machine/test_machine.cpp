// The reset of the machine record: every part back as at a fresh start, open files closed, and
// the link to the backend kept.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/backend.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/files.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Fills the global machine record with session state through its setters, resets it, and reads
// each part back against its start-up value. The first reset removes whatever an earlier test left
// behind, and the second is the one under test. The backend is attached between the two, so its
// survival can be checked at the end. The empty functions only supply non-null handlers, so that a
// null afterwards proves the reset cleared them.
void NoHandler() {}
void NoNotice(const std::string&) {}

TEST(MachineTest, ResetGivesBackAFreshMachineButKeepsTheBackend) {
  NullBackend backend;
  machine.Reset();
  SetBackend(&backend);
  const fs::path dir =
      fs::temp_directory_path() /
      ("orv-machine-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  // The temporary stream is destroyed at the end of this statement, so the file is written and
  // closed before it is opened below.
  std::ofstream(dir / "a.flm") << "x";

  // A session that touches every part.
  PushKey(key::Esc);
  PushExtendedKey(key::F1);
  SetHelpKeyHandler(&NoHandler);
  SetNoticeHandler(&NoNotice);
  PostNotice("n");
  SetParamStr1("first");
  SetRandSeed(99);
  SetMaxAvail(1000);
  SetBiosVideoModeByte(6);
  machine.console.exitProc = &NoHandler;
  SetQuitHandler([] {});
  SetPictureWaitHandler([] {});
  SetFileRoot(dir.string());
  SetFileSizeLimit(10);
  SetBeforeCreateHook([](const std::string&) {});
  FileHandle handle = 0;
  // The name on disk is in lower case, so on a case-sensitive file system this succeeds only if
  // the lookup ignores case.
  ASSERT_EQ(FileOpenRead("A.FLM", handle), dosOk);
  // The descriptor is saved now because the reset frees the slot, and the check with fcntl still
  // needs the number.
  const int fd = machine.files.openFds[0];
  ASSERT_GE(fd, 0);
  CreateDisplay(64, 48, true);
  PaletteRegisters palette{};
  SetAllPalette(palette);
  SetPointerScreen(100, 100);
  FeedPointerPosition(10, 20);
  FeedPointerButtons(1);
  MouseRegs regs{3, 0, 0, 0};
  // This read must come before the driver is switched off, since calls without a driver do
  // nothing.
  MouseInterrupt(regs);
  SetMouseDriverInstalled(false);
  SetStandInPointer(5, 6, true);

  machine.Reset();

  EXPECT_EQ(KeysWaiting(), 0);
  EXPECT_FALSE(TakeEscLatch());
  EXPECT_EQ(machine.console.helpKeyHandler, nullptr);
  EXPECT_EQ(machine.console.noticeHandler, nullptr);
  EXPECT_FALSE(machine.console.pendingNotice);
  EXPECT_EQ(ParamStr1(), "");
  EXPECT_EQ(machine.console.randSeed, 0u);
  EXPECT_EQ(MaxAvail(), Machine::Console::defaultMaxAvail);
  EXPECT_EQ(BiosVideoModeByte(), 3);
  EXPECT_EQ(machine.console.exitProc, nullptr);
  EXPECT_FALSE(machine.events.quitHandler);
  EXPECT_FALSE(machine.events.pictureWaitHandler);
  EXPECT_EQ(FileRoot(), ".");
  EXPECT_EQ(FileSizeLimit(), std::nullopt);
  EXPECT_EQ(DirectoryReads(), 0u);
  EXPECT_FALSE(machine.files.beforeCreate);
  // The handle is free again and its file is closed, not only forgotten.
  EXPECT_EQ(FileClose(handle), dosInvalidHandle);
  // F_GETFD fails with EBADF only on a closed descriptor. Nothing may open a file between the
  // reset and this line, or the number could be in use again.
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_FALSE(DisplayReady());
  EXPECT_FALSE(DisplayTwoColours());
  EXPECT_EQ(Display().Width(), 1);
  PaletteRegisters now{};
  GetAllPalette(now);
  EXPECT_EQ(now, DefaultPalette());
  const PointerState pointer = CurrentPointer();
  // The centre of a 640 x 480 screen; the 100 x 100 pointer screen set above would give 50, 50.
  EXPECT_EQ(pointer.x, 320);
  EXPECT_EQ(pointer.y, 240);
  EXPECT_EQ(pointer.buttons, 0);
  EXPECT_FALSE(pointer.visible);
  EXPECT_EQ(ButtonReads(), 0u);
  EXPECT_NE(GetIntVec33(), nullptr);
  // Whoever runs the program keeps its backend.
  EXPECT_EQ(&CurrentBackend(), &backend);

  // The backend is a local object and a reset keeps the link, so it must be cut by hand before the
  // test returns.
  SetBackend(nullptr);
  fs::remove_all(dir);
}

}  // namespace
