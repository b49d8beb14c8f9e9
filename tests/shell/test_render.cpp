// Pictures for files: the picture that a request draws is the picture that the window shows
// after the same settings have been chosen in the menus and "+" has been pressed as often.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "field/tracing_threads.h"
#include "shell/render.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

class RenderTest : public ShellTest {
 public:
  // The cases' lambdas choose through a RenderTest reference.
  using ShellTest::Choose;

 protected:
  // A fresh program up to its first picture.
  void Restart() {
    platform::CloseGraph();
    backend.dryPolls = 0;
    FreshRun();
    StartProgram();
  }

  // The drawing area after the menu commands and `plusKeys` presses of "+" in the main loop.
  shell::ScreenPicture ThroughTheWindow(const std::function<void()>& commands, int plusKeys) {
    Restart();
    commands();
    // Some commands leave the pointer on the menu bar; the user moves it into the picture.
    platform::FeedPointerPosition(320, 240);
    for (int i = 0; i < plusKeys; ++i) {
      backend.Script({uitest::Key('+')});
      RunLoop(1);
    }
    return shell::CaptureScreen(false);
  }

  shell::ScreenPicture Requested(const shell::PictureRequest& request) {
    Restart();
    shell::DrawRequestedPicture(request);
    return shell::CaptureScreen(false);
  }
};

// The number of pixels in which two pictures differ.
int Differing(const shell::ScreenPicture& a, const shell::ScreenPicture& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
  return n;
}

TEST_F(RenderTest, RequestGivesThePictureOfTheSameMenuCommandsAndSteps) {
  struct Case {
    const char* what;
    std::function<void(RenderTest&)> commands;
    int plusKeys;
    shell::PictureRequest request;
  };
  auto request = [](auto set) {
    shell::PictureRequest r;
    set(r);
    return r;
  };
  const Case cases[] = {
      {"three steps", [](RenderTest&) {}, 3, request([](auto& r) { r.step = 3; })},
      {"25 steps at 10 per period, past the end of the period",
       [](RenderTest& t) { t.Choose(MenuId::steps, Command::stepsPerPeriod, 10); }, 25,
       request([](auto& r) { r.step = 25, r.stepsPerPeriod = 10; })},
      {"the instant of the fifth step", [](RenderTest&) {}, 5,
       request([](auto& r) { r.time = 5 * 4.8e-8L; })},
      {"view range 3", [](RenderTest& t) { t.Choose(MenuId::range, Command::viewRange, 3); }, 0,
       request([](auto& r) { r.range = 3; })},
      {"curves after two steps at 70 per period",
       [](RenderTest& t) {
         t.Choose(MenuId::steps, Command::stepsPerPeriod, 70),
             t.Choose(MenuId::view, Command::curves);
       },
       2, request([](auto& r) { r.curves = true, r.step = 2, r.stepsPerPeriod = 70; })},
      {"energy flow", [](RenderTest& t) { t.Choose(MenuId::view, Command::energyFlow); }, 0,
       request([](auto& r) { r.flow = true; })},
      {"monochrome at 6 wavelengths, one step",
       [](RenderTest& t) {
         t.Choose(MenuId::range, Command::viewRange, 4),
             t.Choose(MenuId::service, Command::colourSet);
       },
       1, request([](auto& r) { r.range = 4, r.mono = true, r.step = 1; })},
      {"3-D", [](RenderTest& t) { t.Choose(MenuId::view, Command::threeD); }, 0,
       request([](auto& r) { r.view3D = true; })},
      {"half plane with curves at 6 wavelengths, two steps",
       [](RenderTest& t) {
         t.Choose(MenuId::range, Command::viewRange, 4), t.Choose(MenuId::view, Command::curves),
             t.Choose(MenuId::view, Command::halfPlane);
       },
       2, request([](auto& r) { r.half = true, r.curves = true, r.range = 4, r.step = 2; })},
      // The curves first: in the window a 3-D picture drawn over another keeps a few pixels
      // of it, where a picture for a file is drawn once on the fresh frame.
      {"3-D with curves",
       [](RenderTest& t) {
         t.Choose(MenuId::view, Command::curves), t.Choose(MenuId::view, Command::threeD);
       },
       0, request([](auto& r) { r.view3D = true, r.curves = true; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const shell::ScreenPicture window = ThroughTheWindow([&] { c.commands(*this); }, c.plusKeys);
    const shell::real windowTime = state::settings.simTime;
    const shell::ScreenPicture file = Requested(c.request);
    EXPECT_EQ(Differing(window, file), 0);
    if (c.request.step) {
      EXPECT_EQ(state::settings.simTime, windowTime);
    }
    EXPECT_NEAR(static_cast<double>(state::settings.simTime), static_cast<double>(windowTime),
                1e-20);
  }
}

// A picture for a file is drawn once: with the start picture left out of the start-up the whole
// screen is the same as with it, the start-up traces nothing, and the request traces exactly
// what the start picture or the request's own picture traces on a program that drew it.
TEST_F(RenderTest, StartPictureLeftOutGivesTheSameScreenForItsOwnEvaluations) {
  auto request = [](auto set) {
    shell::PictureRequest r;
    set(r);
    return r;
  };
  const struct {
    const char* what;
    shell::PictureRequest request;
  } cases[] = {
      {"the start picture", request([](auto&) {})},
      {"the start at 10 steps per period", request([](auto& r) { r.stepsPerPeriod = 10; })},
      {"three steps", request([](auto& r) { r.step = 3; })},
      {"an instant", request([](auto& r) { r.time = 3.1e-7L; })},
      {"3-D with curves, two steps",
       request([](auto& r) { r.view3D = true, r.curves = true, r.step = 2; })},
      {"half plane with the energy flow",
       request([](auto& r) { r.half = true, r.flow = true, r.step = 4; })},
      {"monochrome at view range 2", request([](auto& r) { r.mono = true, r.range = 2; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t before = field::FieldEvaluations();
    Restart();
    const uint64_t startPicture = field::FieldEvaluations() - before;
    before = field::FieldEvaluations();
    shell::DrawRequestedPicture(c.request);
    const uint64_t drawnAfterStart = field::FieldEvaluations() - before;
    const shell::ScreenPicture withStart = shell::CaptureScreen(true);

    platform::CloseGraph();
    FreshRun();
    platform::SetParamStr1("x");
    before = field::FieldEvaluations();
    shell::StartUp({false, false});
    EXPECT_EQ(field::FieldEvaluations(), before);
    shell::DrawRequestedPicture(c.request, shell::StartPicture::leftOut);
    const uint64_t drawnAlone = field::FieldEvaluations() - before;
    EXPECT_EQ(Differing(withStart, shell::CaptureScreen(true)), 0);
    EXPECT_EQ(drawnAlone, drawnAfterStart != 0 ? drawnAfterStart : startPicture);
  }
}

TEST_F(RenderTest, PictureIsTheDrawingAreaOrTheWholeScreen) {
  StartProgram();
  std::vector<uint32_t> screen;
  platform::RenderRgb(screen);
  const shell::ScreenPicture whole = shell::CaptureScreen(true);
  EXPECT_EQ(whole.width, 640);
  EXPECT_EQ(whole.height, 480);
  EXPECT_EQ(whole.rgb, screen);
  const shell::ScreenPicture area = shell::CaptureScreen(false);
  const ui::ScreenArea& a = ui::terminal.screenAreas[1];
  ASSERT_EQ(area.width, a.x2 - a.x1 + 1);
  ASSERT_EQ(area.height, a.y2 - a.y1 + 1);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      ASSERT_EQ(area.rgb[y * area.width + x], screen[(y + a.y1) * 640 + x + a.x1])
          << x << ", " << y;
}

}  // namespace
}  // namespace shelltest
