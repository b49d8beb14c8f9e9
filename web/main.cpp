// The program in the browser: the options come from the page's address (web/page.js turns
// "?adapter=ega&arg=x" into "--adapter=ega x"), the backend is the page's, and everything
// else is the desktop program's start-up and main loop.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/mouse_driver.h"
#include "platform/options.h"
#include "platform/web_backend.h"
#include "shell/program.h"
#include "shell/render.h"

// clang-format off
EM_JS(void, orv_web_ended, (int code, const char* message), {
  if (Module.orvEnded) Module.orvEnded(code, UTF8ToString(message));
});
// "Bild als SVG": the page asks for the picture, the program hands it over as an SVG document.
EM_JS(int, orv_web_svg_wanted, (), {
  if (!Module.orvSvgWanted) return 0;
  Module.orvSvgWanted = false;
  return 1;
});
EM_JS(void, orv_web_svg_ready, (const char* svg), {
  if (Module.orvSvgReady) Module.orvSvgReady(UTF8ToString(svg));
});
// clang-format on

namespace {

int Finish(int code, const std::string& message) {
  orv_web_ended(code, message.c_str());
  return code;
}

// The program's main loop, with the page's picture requests served between two passes, when
// no menu, dialog or film is open.
[[noreturn]] void RunWithPictureRequests() {
  shell::StartUp();
  for (;;) {
    shell::MainLoopPass();
    if (orv_web_svg_wanted()) orv_web_svg_ready(shell::RedrawnPictureSvg().c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::Options options;
  std::string error;
  if (!platform::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "orvantis: %s\n", error.c_str());
    return Finish(2, error);
  }
  if (options.headless) return Finish(2, "--headless is not for the browser");
  if (options.help) {
    platform::WriteLine(platform::UsageText());
    return Finish(0, "");
  }
  platform::ApplyOptions(options);

  auto backend = platform::CreateWebBackend(options, error);
  if (!backend) return Finish(2, error);
  platform::SetBackend(backend.get());
  platform::SetQuitHandler([] { shell::StopProgram(); });
  shell::RegisterDumpSections();
  int code = 0;
  try {
    RunWithPictureRequests();
  } catch (const platform::ProgramHalt& halt) {
    code = halt.code;
  }
  platform::SetQuitHandler(nullptr);
  platform::SetBackend(nullptr);
  backend.reset();  // writes the working directory back one last time
  return Finish(code, "");
}
