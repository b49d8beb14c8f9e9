/*
 * Brings up the BGI graphics and arranges for their end. RegisterDrivers hands over the drivers;
 * StartGraphics then initialises a mode and records the size and aspect ratio of the screen, and
 * StartGraphicsAuto does so with detection. Driver, mode, error code and the earlier exit handler
 * are shared through session.graphicsStart. A failure writes a message and halts with code 1.
 */
#include "shell/graphics_start.h"

#include <string>

#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/machine.h"
#include "platform/cp437.h"
#include "shell/session.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

void RegisterOne(const unsigned char* driver, const char* name) {
  if (platform::RegisterBGIdriver(driver) < 0) {
    platform::WriteLine(std::string(name) + ": " +
                        platform::GraphErrorMsg(platform::GraphResult()));
    platform::Halt(1);
  }
}

}  // namespace

void RegisterDrivers() {
  RegisterOne(platform::EgaVgaDriver, "EGA/VGA");
  RegisterOne(platform::HercDriver, "Herc");
}

void GraphicsExitHandler() {
  // Put back first, so the exit chain goes on with the handler that stood there before.
  platform::machine.console.exitProc = session.graphicsStart.savedExitHandler;
  platform::RestoreCrtMode();
  platform::CloseGraph();
}

void StartGraphics(int16_t driver, int16_t mode) {
  // Must precede the assignment below, or the handler would later restore itself.
  session.graphicsStart.savedExitHandler = platform::machine.console.exitProc;
  platform::machine.console.exitProc = GraphicsExitHandler;
  session.graphicsStart.graphDriver = driver;
  session.graphicsStart.graphMode = mode;
  platform::InitGraph(session.graphicsStart.graphDriver, session.graphicsStart.graphMode, "");
  // Read once and kept, since in the BGI reading the result clears it.
  session.graphicsStart.graphError = platform::GraphResult();
  if (session.graphicsStart.graphError != platform::grOk) {
    platform::WriteLine("Graphics error: " +
                        platform::GraphErrorMsg(session.graphicsStart.graphError));
    if (session.graphicsStart.graphError == platform::grFileNotFound) {
      platform::WriteLine(platform::Cp437(lang::Tr("Falscher BGI-Pfad.")));
      platform::WriteLine(platform::Cp437(lang::Tr("BGI-Dateien ins aktuelle Verzeichnis legen!")));
    }
    platform::Halt(1);
  }
  screen.screenMaxX = platform::GetMaxX();
  screen.screenMaxY = platform::GetMaxY();
  uint16_t xasp = 0, yasp = 0;
  platform::GetAspectRatio(xasp, yasp);
  screen.aspectRatio = static_cast<double>(xasp) / static_cast<double>(yasp);
}

void StartGraphicsAuto() {
  StartGraphics(platform::Detect, 0);
  platform::SetGraphMode(session.graphicsStart.graphMode);
  // The BIOS keeps the number of the current video mode here; the Hercules card reports 6.
  if (session.graphicsStart.graphDriver == platform::HercMono) platform::SetBiosVideoModeByte(6);
}

}  // namespace shell
