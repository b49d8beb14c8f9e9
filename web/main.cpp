// The program in the browser: the options come from the page's address (web/page.js turns
// "?adapter=ega&arg=x" into "--adapter=ega x"), the backend is the page's, and everything
// else is the desktop program's start-up and main loop. A link to a picture
// ("#range=2&steps=30&step=5&3d&curves&flow", checked by the page) starts at that picture.
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>

#include "backends/options.h"
#include "backends/web_backend.h"
#include "graphics/graph.h"
#include "lang/catalogue.h"
#include "machine/backend.h"
#include "machine/console.h"
#include "machine/display.h"
#include "machine/mouse_driver.h"
#include "platform/cp437.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/render.h"
#include "shell/running.h"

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
// "Periode als GIF": the page asks for one period of the picture; the program writes it to the
// file it names and tells the page, with an error message when it could not.
EM_JS(int, orv_web_gif_wanted, (), {
  if (!Module.orvGifWanted) return 0;
  Module.orvGifWanted = false;
  return 1;
});
EM_JS(void, orv_web_gif_ready, (const char* path, const char* error), {
  if (Module.orvGifReady) Module.orvGifReady(UTF8ToString(path), UTF8ToString(error));
});
// One value of the page's picture link: a number, 1 for a switch that is on, or -1 when the
// link does not give it.
EM_JS(double, orv_web_link_value, (const char* name), {
  var link = Module.orvLink;
  if (!link) return -1;
  var v = link[UTF8ToString(name)];
  return v === undefined || v === null || v === false ? -1 : v === true ? 1 : +v;
});
// clang-format on

namespace {

// "Bild als SVG" is served wherever the program waits over its picture (see
// platform::AtPictureWait). The screen is put back as it was, so that an open menu, the menu
// bar's highlight and what lies under them stay as they are.
void ServeSvg() {
  if (!orv_web_svg_wanted()) return;
  const platform::DisplayMemory shown = platform::Display();
  platform::PaletteRegisters palette{};
  platform::GetAllPalette(palette);
  const std::string svg = shell::RedrawnPictureSvg();
  const uint64_t generation = platform::Display().Generation();
  platform::Display() = shown;
  platform::Display().ContinueGeneration(generation + 1);
  platform::SetAllPalette(palette);
  orv_web_svg_ready(svg.c_str());
}

int Finish(int code, const std::string& message) {
  orv_web_ended(code, message.c_str());
  return code;
}

// The picture the page's link asks for; nullopt without a link.
std::optional<shell::PictureRequest> LinkedPicture() {
  if (orv_web_link_value("given") < 0) return std::nullopt;
  const auto value = [](const char* name) { return orv_web_link_value(name); };
  shell::PictureRequest request;
  if (value("range") > 0) request.range = static_cast<int16_t>(value("range"));
  if (value("steps") > 0) request.stepsPerPeriod = static_cast<int16_t>(value("steps"));
  if (value("step") >= 0) request.step = static_cast<int32_t>(value("step"));
  if (value("time") >= 0) request.time = static_cast<platform::real>(value("time"));
  request.view3D = value("3d") > 0;
  request.curves = value("curves") > 0;
  request.flow = value("flow") > 0;
  request.mono = value("mono") > 0;
  request.half = value("half") > 0;
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  shell::CommandLine line;
  std::string error;
  shell::ChooseLanguage(shell::LanguageAsked(argc, argv));
  if (!shell::ParseCommandLine(argc, argv, shell::Audience::Browser, line, error)) {
    std::fprintf(stderr, "orvantis: %s\n", error.c_str());
    return Finish(2, error);
  }
  const platform::Options& options = line.backend;
  if (options.headless)
    return Finish(2, std::string(lang::Tr("--headless gibt es im Browser nicht")));
  if (line.help) {
    platform::WriteLine(platform::Cp437(shell::UsageText(shell::Audience::Browser)));
    return Finish(0, "");
  }
  platform::ApplyOptions(options);

  auto backend = platform::CreateWebBackend(options, error);
  if (!backend) return Finish(2, error);
  platform::SetBackend(backend.get());
  platform::SetQuitHandler([] { shell::StopProgram(); });
  shell::RegisterDumpSections();
  const std::optional<shell::PictureRequest> linked = LinkedPicture();
  int code = 0;
  try {
    shell::StartUp({line.half});
    if (linked) {
      shell::DrawRequestedPicture(*linked);
      // "tempo=S" and "run": the picture runs at once, one period in S seconds.
      if (orv_web_link_value("tempo") > 0)
        shell::SetTempoSeconds(static_cast<int>(orv_web_link_value("tempo")));
      if (orv_web_link_value("run") > 0) shell::StartRunning();
    }
    platform::SetPictureWaitHandler(ServeSvg);
    // Between two passes of the main loop no menu, dialog or film is open: there the page's
    // request for a period as GIF is served.
    for (;;) {
      shell::MainLoopPass();
      platform::AtPictureWait();
      if (orv_web_gif_wanted()) {
        // Outside the working directory, whose files the page keeps in the browser.
        const std::string path = "/tmp/Periode.gif";
        std::string error;
        shell::WriteScreenPeriodGif(path, error);
        orv_web_gif_ready(path.c_str(), error.c_str());
      }
    }
  } catch (const platform::ProgramHalt& halt) {
    code = halt.code;
  }
  platform::SetPictureWaitHandler(nullptr);
  platform::SetQuitHandler(nullptr);
  platform::SetBackend(nullptr);
  backend.reset();
  return Finish(code, "");
}
