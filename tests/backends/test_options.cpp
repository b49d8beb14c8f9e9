// The backend the options ask for, and the options applied to the emulated machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backends/options.h"
#include "graphics/graph.h"
#include "machine/console.h"
#include "machine/mouse_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Builds a headless backend from a script file and reads each option back through the machine's
// own free functions, then asks again with a script that does not exist and expects a null
// backend.
TEST(OptionsTest, CreateBackendAppliesTheOptions) {
  const fs::path dir = fs::temp_directory_path() / ("orv-options-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << "key Enter\n";

  Options options;
  options.headless = true;
  options.script = (dir / "s.txt").string();
  options.outDir = (dir / "shots").string();
  options.adapter = Adapter::Herc;
  options.noMouse = true;
  options.freeMemory = 30000;
  options.firstArgument = "skip";
  std::string error;
  auto backend = CreateBackend(options, error);
  ASSERT_TRUE(backend) << error;
  EXPECT_EQ(CurrentAdapter(), Adapter::Herc);
  EXPECT_EQ(GetIntVec33(), nullptr);
  EXPECT_EQ(MaxAvail(), 30000);
  EXPECT_EQ(ParamStr1(), "skip");
  // The test makes only the parent folder, so finding "shots" here shows that CreateBackend
  // created the output folder.
  EXPECT_TRUE(fs::is_directory(dir / "shots"));
  backend.reset();

  // Fresh options leave the missing script as the cause of the failure.
  options = Options{};
  options.headless = true;
  options.script = (dir / "none.txt").string();
  EXPECT_EQ(CreateBackend(options, error), nullptr);
  EXPECT_NE(error.find("none.txt"), std::string::npos);

  // The adapter, mouse, memory and argument settings are process-wide, so they are put back for
  // later tests.
  ResetMaxAvail();
  SetMouseDriverInstalled(true);
  SetAdapter(Adapter::Vga);
  SetParamStr1("");
  fs::remove_all(dir);
}

}  // namespace
